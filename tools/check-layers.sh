#!/usr/bin/env bash
# Keeps the layers' includes pointing down. Fails (exit 1), naming each offending include, when
#  - a file in host/ includes framework/, shell/, game/ or app/, or a non-test file in host/
#    includes demo/;
#  - a non-test file in framework/, shell/ or game/ includes bot/ or app/ (the autoplayer and the
#    program sit above the game);
#  - a file in game/ includes SDL, OpenGL, Bullet, Recast/Detour or an SDL/OpenGL ImGui backend,
#    or a host/ header that brings one of them in (directly or through other host headers);
#  - a file in framework/, shell/, game/ or bot/ asks which platform it is built for
#    (__EMSCRIPTEN__): the browser's differences live in host/ and app/ only;
#  - inside game/, a subsystem includes one that comes after it in the subsystems' order
#    (common, player, production, robots, battle, upgrades, level; game/ itself sees all), from a
#    header or a source. A directory of game/ missing from the order fails. Tests (tests/
#    directories) may include any subsystem. (game/CMakeLists.txt keeps the libraries' links in
#    the same order.)
# Usage: tools/check-layers.sh [SOURCE_ROOT]   (default: the repository this script is in)
set -euo pipefail

root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"}
cd "$root"

# What game/ must not see. Matched against the include's name.
platform='^(SDL2?/|SDL[A-Za-z0-9_]*\.h$|GL/|GLES[0-9]*/|glad/|epoxy/|KHR/|imgui_impl_(sdl|opengl)|bullet/|bt[A-Z][A-Za-z0-9_]*\.h$|(BulletCollision|BulletDynamics|BulletSoftBody|LinearMath)/|recastnavigation/|(Recast|Detour)[A-Za-z0-9_]*\.h$)'

# "file:line:included" for every #include in the given directories.
includes() {
    local dirs=()
    for d in "$@"; do [[ -d $d ]] && dirs+=("$d"); done
    ((${#dirs[@]})) || return 0
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "${dirs[@]}" |
        sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1:\2:\3/' || true
}

failures=0
fail() {
    echo "layer check: $1" >&2
    failures=$((failures + 1))
}

host_includes=$(includes host)
game_includes=$(includes game)

# host/ depends on nothing above it.
while IFS=: read -r file line inc; do
    [[ -n $file ]] || continue
    if [[ $inc =~ ^(framework|shell|game|app)/ ]]; then
        fail "$file:$line includes \"$inc\": host/ must not include ${inc%%/*}/ (the layers above it)"
    elif [[ $inc =~ ^demo/ && ! $file =~ /tests/ ]]; then
        fail "$file:$line includes \"$inc\": the engine must not depend on the demo"
    fi
done <<<"$host_includes"

# The autoplayer reads the game; nothing of the game reads it.
while IFS=: read -r file line inc; do
    [[ -n $file && ! $file =~ /tests/ ]] || continue
    if [[ $inc =~ ^(bot|app)/ ]]; then
        fail "$file:$line includes \"$inc\": ${file%%/*}/ must not include ${inc%%/*}/ (the layers above it)"
    fi
done <<<"$(includes framework shell game)"

# The host headers that bring a platform library in, and which one.
declare -A brings=()
while IFS=: read -r file line inc; do
    [[ $file == *.h && ! $file =~ /tests/ && $inc =~ $platform ]] || continue
    [[ -n ${brings[$file]:-} ]] || brings[$file]="<$inc>"
done <<<"$host_includes"
changed=1
while ((changed)); do
    changed=0
    while IFS=: read -r file line inc; do
        [[ $file == *.h && ! $file =~ /tests/ && -z ${brings[$file]:-} ]] || continue
        if [[ -n ${brings[$inc]:-} ]]; then
            brings[$file]="${brings[$inc]} (through $inc)"
            changed=1
        fi
    done <<<"$host_includes"
done

# game/ sees the engine only through headers free of platform types.
while IFS=: read -r file line inc; do
    [[ -n $file ]] || continue
    if [[ $inc =~ $platform ]]; then
        fail "$file:$line includes <$inc>: game/ must not use SDL, OpenGL, Bullet or Recast"
    elif [[ -n ${brings[$inc]:-} ]]; then
        fail "$file:$line includes \"$inc\", which brings in ${brings[$inc]}: game/ must not use SDL, OpenGL, Bullet or Recast"
    fi
done <<<"$game_includes"

# The game does not know whether it runs in a browser.
while IFS=: read -r file line _; do
    [[ -n $file ]] || continue
    fail "$file:$line names __EMSCRIPTEN__: only host/ and app/ may know the platform"
done <<<"$(for d in framework shell game bot; do [[ -d $d ]] && echo "$d"; done |
    xargs -r grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' '__EMSCRIPTEN__' || true)"

# Inside game/, each subsystem sees only those before it in this order.
subsystems=(common player production robots battle upgrades level)
declare -A rank=()
for i in "${!subsystems[@]}"; do rank[${subsystems[$i]}]=$i; done
for dir in game/*/; do
    dir=${dir%/}
    name=${dir#game/}
    [[ $name == tests || -n ${rank[$name]:-} ]] ||
        fail "$dir/ is not in the subsystems' order (tools/check-layers.sh): place it there"
done
while IFS=: read -r file line inc; do
    [[ -n $file && ! $file =~ /tests/ && $file =~ ^game/([^/]+)/ ]] || continue
    own=${BASH_REMATCH[1]}
    [[ -n ${rank[$own]:-} ]] || continue
    if [[ $inc =~ ^game/[^/]+$ ]]; then
        fail "$file:$line includes \"$inc\": a subsystem must not include game/ itself (the registration above them all)"
        continue
    fi
    [[ $inc =~ ^game/([^/]+)/ ]] || continue
    other=${BASH_REMATCH[1]}
    [[ -n ${rank[$other]:-} ]] || continue
    ((rank[$other] > rank[$own])) || continue
    fail "$file:$line includes \"$inc\": $own/ comes before $other/ and must not include it (an interface, handle or event in an earlier subsystem serves, docs/architecture.md)"
done <<<"$game_includes"

if ((failures)); then
    echo "layer check: $failures include(s) point the wrong way (see docs/architecture.md, Layers)" >&2
    exit 1
fi
echo "layer check: host/ and game/ include only what their layer may, and game/'s subsystems only those before them"
