#!/bin/sh
# Runs one test program of the asan build (CMakePresets.json makes ctest start every test program
# through this script).
# Programs that carry Qt WebEngine run without ASan's new/delete size check: Chromium inside
# libQt6WebEngineCore deletes some of its own objects with a size other than the one they were
# allocated with, and ASan can switch that check off only for a whole process. Every other
# check stays on, and programs without WebEngine keep this one too.
if ldd "$1" 2>/dev/null | grep -q 'libQt6WebEngineCore'; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"
    export ASAN_OPTIONS
fi
exec "$@"
