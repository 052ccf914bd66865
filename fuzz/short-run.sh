#!/usr/bin/env bash
# A fuzz target's test: every saved finding, every seed and every slow seed (replayed, never
# mutated: the main scene) must pass, then a short fuzzing run on the seeds (a scratch corpus, so
# the seeds stay as generated) must find nothing. The time limit per input is looser than
# tools/fuzz.sh's 1 s, for loaded test machines.
#   short-run.sh TARGET_BINARY NAME CORPUS_DIR REGRESSIONS_DIR SECONDS
set -euo pipefail
bin=$1 name=$2 corpus=$3 regressions=$4 seconds=$5
seeds="$corpus/seeds/$name"
slow="$corpus/slow/$name"
dict="$corpus/dict/$name.dict"
scratch="$corpus/short/$name"
rm -rf "$scratch"
mkdir -p "$scratch" "$seeds"
common=(-timeout=10 -rss_limit_mb=2048 -dict="$dict" -artifact_prefix="$scratch/" -print_final_stats=1)
replay=("$seeds")
[ -d "$slow" ] && replay+=("$slow")
[ -d "$regressions" ] && replay+=("$regressions")
echo "$name: $(find "${replay[@]}" -type f | wc -l) inputs to replay"
# -runs=0 runs each given input once and stops.
"$bin" "${common[@]}" -runs=0 "${replay[@]}"
"$bin" "${common[@]}" -max_total_time="$seconds" "$scratch" "$seeds"
