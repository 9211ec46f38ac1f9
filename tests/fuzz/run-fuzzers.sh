#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each for SECONDS.
#   tests/fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
# FUZZ_SEED fixes libFuzzer's random seed (CI sets one, so that a run can be repeated);
# without it every run explores differently.
# Each run starts from the hand-made seeds in tests/fuzz/corpus/<target> and grows a working
# corpus under build-fuzz/corpus/<target>; a finding stops the script with the failing input
# saved under build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
shift || true
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIPWRIGHT_FUZZ=ON -DCLIPWRIGHT_BUILD_GUI=OFF >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
    mapfile -t targets < <(sed -n 's/^clipwright_add_fuzzer(\(fuzz_[a-z_]*\))$/\1/p' tests/fuzz/CMakeLists.txt)
fi
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    echo "== $t: ${seconds}s"
    "$build/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -artifact_prefix="$build/findings/$t-" \
        "$build/corpus/$t" "tests/fuzz/corpus/$t" 2>&1 |
        grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb|==|SUMMARY|property failed|INFO: Done)' || true
    # The folders of runs that have ended; another run on the machine may still use its own.
    for d in /dev/shm/clipwright-fuzz-* "${TMPDIR:-/tmp}"/clipwright-fuzz-*; do
        if [[ -d $d ]] && ! kill -0 "${d##*-}" 2>/dev/null; then rm -rf "$d"; fi
    done
    # libFuzzer's exit status is lost in the pipe: a finding leaves an artifact behind.
    if compgen -G "$build/findings/$t-*" >/dev/null; then
        echo "$t: finding saved in $build/findings/" >&2
        exit 1
    fi
    echo "$t: corpus $(ls "$build/corpus/$t" | wc -l) files"
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
