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

if [ -x "$root/usr/bin/clipwright" ]; then
    echo "== the unpacked clipwright loads its welcome-browser module"
    module=$(find "$root/usr/lib" -path '*clipwright*' -name '*.so' | head -n 1)
    [ -n "$module" ] || { echo "the package holds no welcome-browser module" >&2; exit 1; }
    log="$root/clipwright.log"
    mkdir -p "$root/home"
    HOME="$root/home" QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 \
        "$root/usr/bin/clipwright" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 120); do
        grep -qF "\"$module\" loaded library" "$log" && break
        sleep 0.5
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! grep -qF "\"$module\" loaded library" "$log"; then
        echo "the unpacked clipwright did not load $module" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
    echo "loaded ${module#"$root"}"
fi
echo "package checked"
