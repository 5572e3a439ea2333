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
# A recording plays hundreds of ticks through the whole game under the sanitizers: every seed
# (the recorded regression games and the recording tests' crafted files) and a few hundred
# mutations of them.
smoke_runs_recording=400
input_timeout=5   # seconds for one input; the parser's endless loops are caught here
# A recording's 250 ticks take under a second alone and several on a busy machine; a load that
# walked a claimed tick count would still spin for minutes past this.
recording_timeout=30

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVORPLEX_FUZZ=ON -DVORPLEX_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_settings fuzz_scores fuzz_recording -j2

# The recording seeds: the regression games, and the crafted files the target writes itself
# (made by the game's own writer, so they follow any change of the format).
recording_seeds=$(mktemp -d)
trap 'rm -rf "$recording_seeds"' EXIT
cp "$source_dir"/tests/replay/*.vrec "$recording_seeds"/
VORPLEX_FUZZ_WRITE_SEEDS="$recording_seeds" "$build_dir/tools/fuzz/fuzz_recording" >/dev/null

status=0
for name in settings scores recording; do
    binary="$build_dir/tools/fuzz/fuzz_$name"
    timeout=$input_timeout
    [ "$name" = recording ] && timeout=$recording_timeout
    options=(-timeout="$timeout" -print_final_stats=1)
    # Room for the longest lines and the largest file the check must judge.
    [ "$name" = settings ] && options+=(-dict="$here/settings.dict" -max_len=70000)
    seeds="$here/corpus/$name"
    [ "$name" = recording ] && seeds=$recording_seeds
    if [ "$mode" = long ]; then
        corpus="$build_dir/corpus-$name"
        mkdir -p "$corpus"
        options+=(-max_total_time="$seconds" -artifact_prefix="$build_dir/crash-$name-")
    else
        corpus=$(mktemp -d)
        trap 'rm -rf "$corpus" "$recording_seeds"' EXIT
        runs=$smoke_runs
        [ "$name" = recording ] && runs=$smoke_runs_recording
        options+=(-runs="$runs" -seed=1 -artifact_prefix="$corpus/")
    fi
    echo "== fuzz_$name"
    log="$build_dir/fuzz_$name.log"
    rc=0
    "$binary" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
    # The new-coverage lines and the game's own notes on set-aside files are noise here; the
    # stats and any fault are what matter.
    grep -v -e '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\|INITED\)' -e '^vorplex\.cfg is ' "$log" |
        tail -n 40
    [ "$rc" = 0 ] || { echo "fuzz_$name FAILED (status $rc, log $log)"; status=1; }
    if [ "$mode" != long ]; then
        rm -rf "$corpus"
        trap 'rm -rf "$recording_seeds"' EXIT
    fi
done
exit $status
