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
echo "package checked"
