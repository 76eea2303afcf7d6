#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each in turn, starting
# from a copy of its seed inputs in tests/fuzz/corpus/<target>/. What a run
# finds (crash-*, timeout-*, oom-* files) is left in build-fuzz/findings/.
# Usage: tools/fuzz.sh [seconds per target, default 20]
#   tools/test.sh runs 20 s each; a longer search: tools/fuzz.sh 1800
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(picture_list_fuzz picture_decoder_fuzz soap_request_fuzz data_file_fuzz http_request_fuzz)
bash tools/install-packages.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZOLVO_FUZZ=ON -DZOLVO_BUILD_TESTS=OFF -DZOLVO_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    if [ -d "tests/fuzz/corpus/$target" ]; then
        # Seeds already in the working corpus stay as they are.
        cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ || true
    fi
    options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"-)
    if [ -f "tests/fuzz/$target.dict" ]; then
        options+=(-dict="tests/fuzz/$target.dict")
    fi
    echo "fuzz: $target for ${seconds}s"
    "build-fuzz/bin/$target" "${options[@]}" "$corpus" > "build-fuzz/$target.log" 2>&1 || {
        tail -n 40 "build-fuzz/$target.log"
        exit 1
    }
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "build-fuzz/$target.log" || tail -n 2 "build-fuzz/$target.log"
done
