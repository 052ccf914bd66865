#!/usr/bin/env bash
# A long soak of the whole game under the sanitizers (not run by CI): the asan build plays
# LEVELS levels (50 by default) by itself from a fresh save, and this reports every sanitizer
# finding, a crash, the resident memory at each level's start and whether it stays flat.
# Usage: tools/soak.sh [LEVELS] [OUT_DIR]     (builds build/asan first; takes a long while)
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels=${1:-50}
out=${2:-"$root/build/soak"}
[[ $levels =~ ^[1-9][0-9]*$ ]] || { echo "soak: LEVELS must be a whole number above 0, got '$levels'" >&2; exit 2; }

cmake --preset asan >/dev/null -S "$root" || exit 2
cmake --build "$root/build/asan" -j "${JOBS:-6}" --target mechline >"${TMPDIR:-/tmp}/mechline-soak-build.log" 2>&1 ||
    { echo "soak: the sanitizer build failed, see ${TMPDIR:-/tmp}/mechline-soak-build.log" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/data"
log="$out/soak.log"
report="$out/report.json"
echo "soak: $levels levels under the sanitizers, log in $log"
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:halt_on_error=0:log_path="$out/asan" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=0:log_path="$out/ubsan" \
MECHLINE_ASSETS="$root/assets" \
    "$root/build/asan/app/mechline" --headless --data-dir "$out/data" --autoplay --levels "$levels" \
    --report "$report" --seconds $((levels * 1200)) >"$log" 2>&1
code=$?
echo "soak: the run ended with code $code after $(( $(date +%s) - start )) s"

status=0
findings=$(cat "$out"/asan.* "$out"/ubsan.* 2>/dev/null; grep -E "runtime error|AddressSanitizer|LeakSanitizer" "$log")
if [[ -n $findings ]]; then
    echo "soak: sanitizer findings:"
    echo "$findings" | grep -E "ERROR|runtime error|SUMMARY" | sort | uniq -c | head -50
    status=1
else
    echo "soak: no sanitizer finding"
fi
if ((code != 0)); then
    echo "soak: the program did not end cleanly (exit $code); last lines:"
    tail -20 "$log"
    status=1
fi
if [[ ! -f $report ]]; then
    echo "soak: no play report"
    exit 1
fi

# Levels played, won and lost, and the resident memory at each level's start.
python3 - "$report" "$levels" <<'PY' || status=1
import json, sys
report = json.load(open(sys.argv[1]))
wanted = int(sys.argv[2])
levels = report["levels"]
print(f"soak: {len(levels)} of {wanted} levels played, {report['totals']['won']} won, {report['totals']['lost']} lost")
for i, l in enumerate(levels, 1):
    kills = sum(l["kills"].values())
    print(f"  {i:3} {l['name']:12} {l['result']:4} {l['seconds']:7.1f} s  robots {l['robotsBuilt']:3}  kills {kills:3}  "
          f"rss at start {l['residentKiBAtStart'] / 1024:7.1f} MiB  objects {l.get('objectsAtStart', 0)}")
rss = [l["residentKiBAtStart"] for l in levels]
ok = len(levels) >= wanted
if len(rss) >= 10:
    # Flat: the last ten starts stay within 10 % (and 8 MiB) of the tenth level's.
    base = rss[9]
    top = max(rss[10:] or [base])
    grew = top - base
    flat = grew <= max(base * 0.10, 8 * 1024)
    print(f"soak: resident memory from level 10 to the end: {base / 1024:.1f} -> {top / 1024:.1f} MiB "
          f"({'flat' if flat else 'GROWING'})")
    ok = ok and flat
sys.exit(0 if ok else 1)
PY
exit $status
