#!/usr/bin/env bash
# Prints the Debian packages of a package list (one per line, `#` starts a comment) that are
# not installed yet, one per line.
set -euo pipefail
while read -r pkg; do
    pkg="${pkg%%#*}"
    pkg="$(echo "$pkg" | tr -d '[:space:]')"
    [ -z "$pkg" ] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        echo "$pkg"
    fi
done <"$1"
