#!/usr/bin/env bash
# The headless game built for node plays LEVELS levels (default 1) with the bot from a fresh save
# and writes the same report as the native program (apart from the process's memory figures).
# The test runs five: the differences found so far showed from the third level (the C libraries'
# trigonometry, host/core/PortableMath.c) and in the fifth (libc++ and libstdc++ splitting equal
# keys differently, host/physics/SplitBroadphase.cpp).
# Usage: web/tests/node-autoplay.sh NODE_PROGRAM.js NATIVE_PROGRAM [LEVELS]
# Exit 77 (skipped) when the native program is not built.
set -euo pipefail
web=${1:?usage: node-autoplay.sh NODE_PROGRAM.js NATIVE_PROGRAM [LEVELS]}
native=${2:?usage: node-autoplay.sh NODE_PROGRAM.js NATIVE_PROGRAM [LEVELS]}
levels=${3:-1}
if [ ! -x "$native" ]; then
    echo "SKIPPED: no native program at $native to compare with (make build)"
    exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/native-data" "$tmp/web-data"
start=$(date +%s.%N)
"$native" --headless --autoplay --levels "$levels" --data-dir "$tmp/native-data" --report "$tmp/native.json" >/dev/null
mid=$(date +%s.%N)
NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$web" --headless --autoplay --levels "$levels" \
    --data-dir "$tmp/web-data" --report "$tmp/web.json" >/dev/null
end=$(date +%s.%N)
python3 - "$tmp/native.json" "$tmp/web.json" <<'PY'
import json, sys
def load(p):
    r = json.load(open(p))
    for level in r["levels"]:
        level.pop("residentKiBAtStart", None)  # the process's memory, not the game's
    return r
native, web = load(sys.argv[1]), load(sys.argv[2])
results = [l["result"] for l in web["levels"]]
if native != web:
    print("the reports differ:\nnative: %s\nnode:   %s" % (json.dumps(native, sort_keys=True), json.dumps(web, sort_keys=True)))
    sys.exit(1)
print("same report: %s" % ", ".join("%s %s" % (l["name"], l["result"]) for l in web["levels"]))
if not results or any(r != "won" for r in results):
    print("the bot did not win every level: %s" % results)
    sys.exit(1)
PY
python3 -c "import sys; a, b, c = map(float, sys.argv[1:]); print('figure: native %.2f s, node %.2f s (%.2fx) for $levels level(s)' % (b - a, c - b, (c - b) / (b - a)))" "$start" "$mid" "$end"
