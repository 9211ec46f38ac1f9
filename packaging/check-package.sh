#!/usr/bin/env bash
# Builds the Debian package in a build folder and checks it as a user's machine would see it:
# the validators of the desktop file, the AppStream data and the package, then the programs
# run from the unpacked package rather than from the build.
#   packaging/check-package.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)

cd "$build"
rm -f clipwright_*.deb
cpack -G DEB
debs=(clipwright_*.deb)
deb=${debs[0]}
echo "== $deb: $(stat -c %s "$deb") bytes"
dpkg-deb -c "$deb"
# What the programs open at run time rather than link, which the scan of shared libraries misses.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libcurl4 libqt6svg6; do
    [[ $depends == *"$needed"* ]] || { echo "the package does not depend on $needed" >&2; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

echo "== desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
# Every screenshot the AppStream data shows is a picture of the repository's docs/.
for picture in $(grep -o 'docs/[^<]*\.png' "$root"/usr/share/metainfo/*.metainfo.xml); do
    [ -f "$source_dir/$picture" ] || { echo "screenshot $picture is not in the repository" >&2; exit 1; }
done
echo "== lintian"
lintian --fail-on error "$deb"

echo "== the unpacked clipwright-cli"
cli="$root/usr/bin/clipwright-cli"
"$cli" --help >/dev/null
args=(--link 'https://youtu.be/AbCdEfGhIjK' --set InsertTopBarCB=0 --time 12:34:56.789)
"$cli" "${args[@]}" >"$root/snippet.html"
grep -q 'youtube.com/embed/AbCdEfGhIjK' "$root/snippet.html"
# The packaged program writes what the built one writes.
"$build/cli/clipwright-cli" "${args[@]}" | cmp - "$root/snippet.html"

# Runs the desktop program until it has loaded MODULE, and 3 s beyond: it must load the module
# from beside itself and live on with it.
run_desktop_program() {
    local program=$1 module=$2 log=$3 pid
    "$program" >"$log" 2>&1 &
    pid=$!
    # A child that ended stays a zombie until waited for, and kill -0 still reaches it.
    running() {
        local state
        read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" && [[ $state != Z ]]
    }
    for _ in $(seq 120); do
        grep -qF "\"$module\" loaded library" "$log" && break
        running || break
        sleep 0.5
    done
    if ! grep -qF "\"$module\" loaded library" "$log"; then
        echo "the unpacked clipwright did not load $module" >&2
        kill "$pid" 2>/dev/null
        return 1
    fi
    sleep 3
    if ! running; then
        wait "$pid"
        echo "the unpacked clipwright ended (status $?) after loading $module" >&2
        return 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [ -x "$root/usr/bin/clipwright" ]; then
    echo "== the unpacked clipwright loads its welcome-browser module"
    module=$(find "$root/usr/lib" -path '*clipwright*' -name '*.so' | head -n 1)
    [ -n "$module" ] || { echo "the package holds no welcome-browser module" >&2; exit 1; }
    mkdir -p "$root/home"
    # On a display, as a user runs it.
    if ! HOME="$root/home" QT_DEBUG_PLUGINS=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c "$(declare -f run_desktop_program); run_desktop_program \"\$@\"" _ \
        "$root/usr/bin/clipwright" "$module" "$root/clipwright.log"; then
        tail -n 30 "$root/clipwright.log" >&2
        exit 1
    fi
    echo "loaded ${module#"$root"}"
fi
echo "package checked"
