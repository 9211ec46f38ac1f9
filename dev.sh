#!/usr/bin/env bash
# Sets up a Debian 12 machine for Clipwright, builds it, and starts it or runs its tests.
#   ./dev.sh run    install packages, build, start the program
#   ./dev.sh test   install packages, build, run every test (ctest)
#   ./dev.sh build  install packages, build
set -euo pipefail
cd "$(dirname "$0")"

install_packages() {
    local wanted=() missing=() p
    mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' packages.txt)
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    # Node.js runs the browser test's driver; a machine that has its own keeps it.
    command -v npm >/dev/null || missing+=(nodejs npm)
    if ((${#missing[@]} > 0)); then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" apt-get update
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
    fi
    # The driver, pinned by its lock file; ctest then runs without the network.
    [ -d tests/browser/node_modules ] || (cd tests/browser && npm ci --no-audit --no-fund)
}

build() {
    cmake -S . -B build -G Ninja
    cmake --build build
}

case "${1:-}" in
run)
    install_packages
    build
    exec ./build/app/clipwright
    ;;
test)
    install_packages
    build
    cd build
    ctest --output-on-failure --timeout 300
    ;;
build)
    install_packages
    build
    ;;
*)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
