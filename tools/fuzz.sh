#!/usr/bin/env bash
# Coverage-guided fuzzing of every reader of outside input (the targets in fuzz/).
#   tools/fuzz.sh [SECONDS] [TARGET...]   run each target SECONDS (default 600), in parallel
#   tools/fuzz.sh --available             exit 0 when clang can link a libFuzzer target here
# Builds build/fuzz (cmake --preset fuzz), keeps each target's corpus in build/fuzz/corpus/<target>,
# findings in build/fuzz/findings/<target>/, logs in build/fuzz/logs/, and writes
# build/fuzz/summary.txt. MECHLINE_FUZZ_JOBS caps the parallel runs (default: 6, at most the cores).
# Each target first replays its slow seeds (the main scene) and its saved findings, each once
# with 10 s allowed; they must pass but are not mutated. Then it fuzzes its corpus and seeds with
# 1 s allowed per input. A finding that is fixed goes to tests/fuzz-regressions/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

available() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local dir
    dir="$(mktemp -d)"
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        >"$dir/probe.cpp"
    local ok=0
    clang++ -fsanitize=fuzzer,address,undefined "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 || ok=1
    rm -rf "$dir"
    return $ok
}

if [ "${1:-}" = "--available" ]; then
    available
    exit
fi

seconds="${1:-600}"
shift || true
case "$seconds" in
    '' | *[!0-9]*)
        echo "usage: tools/fuzz.sh [SECONDS] [TARGET...]" >&2
        exit 2
        ;;
esac
if ! available; then
    echo "tools/fuzz.sh: clang++ with libFuzzer is not available (install clang and libclang-rt-14-dev)" >&2
    exit 1
fi

build="$root/build/fuzz"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "${MECHLINE_FUZZ_BUILD_JOBS:-8}" --target mechline_fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    read -r -a targets <<<"$(sed -n 's/^set(MECHLINE_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt)"
fi
cores="$(nproc)"
jobs="${MECHLINE_FUZZ_JOBS:-6}"
[ "$jobs" -gt "$cores" ] && jobs="$cores"

# The sandboxes of the targets (copies of the assets, settings files) live in memory where possible.
tmp="$build/tmp"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp="/dev/shm/mechline-fuzz-$$"
mkdir -p "$tmp" "$build/logs"
trap 'rm -rf "$tmp"' EXIT

gen="$build/fuzz/corpus"
TMPDIR="$tmp" "$build/fuzz/mechline_fuzz_corpus" "$gen" >/dev/null

run_one() {
    local t="$1"
    local corpus="$build/corpus/$t" findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings"
    local replay=()
    [ -d "$gen/slow/$t" ] && replay+=("$gen/slow/$t")
    [ -d "$root/tests/fuzz-regressions/$t" ] && replay+=("$root/tests/fuzz-regressions/$t")
    rm -f "$build/logs/$t.replay.log"
    if [ ${#replay[@]} -gt 0 ]; then
        TMPDIR="$tmp" "$build/fuzz/mechline_fuzz_$t" -runs=0 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$findings/replay-" "${replay[@]}" >"$build/logs/$t.replay.log" 2>&1 ||
            echo "replay failed" >>"$build/logs/$t.replay.log"
    fi
    TMPDIR="$tmp" "$build/fuzz/mechline_fuzz_$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
        -dict="$gen/dict/$t.dict" -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$gen/seeds/$t" \
        >"$build/logs/$t.log" 2>&1 || true
}
export -f run_one
export build gen root seconds tmp

echo "fuzzing ${targets[*]} for ${seconds}s each, $jobs at a time"
stamp="$build/logs/.start"
touch "$stamp"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

summary="$build/summary.txt"
{
    echo "fuzzing run of $(date -u '+%Y-%m-%d %H:%M UTC'), ${seconds}s per target, commit $(git rev-parse --short HEAD)"
    printf '%-13s %12s %8s %8s %8s %8s %8s  %s\n' target executions exec/s cov features corpus replayed findings
    for t in "${targets[@]}"; do
        log="$build/logs/$t.log"
        execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
        rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
        last="$(grep -E '^#[0-9]+' "$log" | tail -1)"
        cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
        ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
        corpus="$(find "$build/corpus/$t" -type f | wc -l)"
        found="$(find "$build/findings/$t" -type f -newer "$stamp" | wc -l)"
        replayed=-
        if [ -f "$build/logs/$t.replay.log" ]; then
            replayed="$(sed -n 's/^INFO: *\([0-9]*\) files found.*/\1/p' "$build/logs/$t.replay.log" |
                awk '{n += $1} END {print n + 0}')"
            grep -q '^replay failed' "$build/logs/$t.replay.log" && replayed="$replayed,FAIL"
        fi
        printf '%-13s %12s %8s %8s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
            "$corpus" "$replayed" "$found"
        for l in "$build/logs/$t.replay.log" "$log"; do
            [ -f "$l" ] || continue
            grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|.*Test unit written)' "$l" | head -5 |
                sed 's/^/    /' || true
        done
    done
} >"$summary"
cat "$summary"
