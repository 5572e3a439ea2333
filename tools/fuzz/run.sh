#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build directory and runs them.
# Usage: tools/fuzz/run.sh BUILD_DIR smoke          each target for a fixed number of inputs
#        tools/fuzz/run.sh BUILD_DIR long SECONDS   each target for SECONDS, corpus kept in
#                                                   BUILD_DIR/corpus-<target>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# Absolute: the targets move into a private directory before they read their corpus.
build_dir=$(mkdir -p "$1" && cd "$1" && pwd)
mode=${2:-smoke}
seconds=${3:-600}

smoke_runs=4000   # a few seconds each: enough to pass every seed and its near neighbours
input_timeout=5   # seconds for one input; the parser's endless loops are caught here

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVORPLEX_FUZZ=ON -DVORPLEX_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_settings fuzz_scores -j2

status=0
for name in settings scores; do
    binary="$build_dir/tools/fuzz/fuzz_$name"
    options=(-timeout="$input_timeout" -print_final_stats=1)
    # Room for the longest lines and the largest file the check must judge.
    [ "$name" = settings ] && options+=(-dict="$here/settings.dict" -max_len=70000)
    if [ "$mode" = long ]; then
        corpus="$build_dir/corpus-$name"
        mkdir -p "$corpus"
        options+=(-max_total_time="$seconds" -artifact_prefix="$build_dir/crash-$name-")
    else
        corpus=$(mktemp -d)
        trap 'rm -rf "$corpus"' EXIT
        options+=(-runs="$smoke_runs" -seed=1 -artifact_prefix="$corpus/")
    fi
    echo "== fuzz_$name"
    log="$build_dir/fuzz_$name.log"
    rc=0
    "$binary" "${options[@]}" "$corpus" "$here/corpus/$name" >"$log" 2>&1 || rc=$?
    # The new-coverage lines and the game's own notes on set-aside files are noise here; the
    # stats and any fault are what matter.
    grep -v -e '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\|INITED\)' -e '^vorplex\.cfg is ' "$log" |
        tail -n 40
    [ "$rc" = 0 ] || { echo "fuzz_$name FAILED (status $rc, log $log)"; status=1; }
    if [ "$mode" != long ]; then
        rm -rf "$corpus"
        trap - EXIT
    fi
done
exit $status
