#!/usr/bin/env bash
# A fuzz target's test: every saved finding and every seed must pass, then a short fuzzing run
# (a scratch corpus, so the seeds stay as generated) must find nothing. The time limit per input
# is looser than tools/fuzz.sh's 1 s, for loaded test machines.
#   short-run.sh TARGET_BINARY NAME CORPUS_DIR REGRESSIONS_DIR SECONDS
set -euo pipefail
bin=$1 name=$2 corpus=$3 regressions=$4 seconds=$5
seeds="$corpus/seeds/$name"
dict="$corpus/dict/$name.dict"
scratch="$corpus/short/$name"
rm -rf "$scratch"
mkdir -p "$scratch" "$seeds"
common=(-timeout=10 -rss_limit_mb=2048 -dict="$dict" -artifact_prefix="$scratch/" -print_final_stats=1)
inputs=("$seeds")
if [ -d "$regressions" ]; then
    inputs+=("$regressions")
    echo "$name: $(find "$regressions" -type f | wc -l) saved findings, $(find "$seeds" -type f | wc -l) seeds"
fi
# -runs=0 runs each given input once and stops.
"$bin" "${common[@]}" -runs=0 "${inputs[@]}"
"$bin" "${common[@]}" -max_total_time="$seconds" "$scratch" "${inputs[@]}"
