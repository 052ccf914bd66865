#!/usr/bin/env bash
# Installs the browser tests' npm packages (web/tests/package-lock.json: puppeteer-core, which drives
# the installed chromium and downloads no browser) into a cache outside the checkout, keyed by the
# lock file, and links DIR/node_modules to it. A second run with the same lock file does nothing.
# Usage: web/tests/npm-install.sh DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir=${1:?usage: npm-install.sh DIR}
key="$(sha256sum "$here/package-lock.json" | cut -c1-16)"
cache="${MECHLINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mechline-web}/npm-$key"
if [ ! -f "$cache/.installed" ]; then
    rm -rf "$cache"
    mkdir -p "$cache"
    cp "$here/package.json" "$here/package-lock.json" "$cache/"
    # The lock file pins every package and its checksum; no install scripts run.
    (cd "$cache" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$cache/.installed"
fi
mkdir -p "$dir"
ln -sfn "$cache/node_modules" "$dir/node_modules"
echo "$cache/node_modules"
