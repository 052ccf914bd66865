#!/usr/bin/env bash
# Builds the browser build's libraries with emscripten from Debian source packages:
# Bullet, Recast/Detour, SDL2, SQLite, Dear ImGui (SDL2 + OpenGL3 backends), stb, nlohmann-json
# and GoogleTest. Installs the build tools of tools/web-packages.txt first (nothing else moves).
#
# Each library goes to <cache>/<emscripten version>/<package>-<version>/ and is built once: a
# second run only checks the stamps. The cache is ${MECHLINE_WEB_CACHE:-$XDG_CACHE_HOME/mechline-web}
# (default ~/.cache/mechline-web). Writes <cache>/<emscripten version>/deps.cmake for cmake/Web.cmake
# and prints its path as the last line.
# Usage: tools/web-deps.sh [--print-cache | --available]
#   --available: exit 0 when the build tools are installed or can be (root or sudo), else 1.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache_root="${MECHLINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mechline-web}"
jobs="${JOBS:-$(nproc)}"

log() { echo "web-deps: $*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        log "needs root or sudo for: $*"
        exit 1
    fi
}

# --- 1. Build tools -------------------------------------------------------------------------
mapfile -t missing < <(bash "$here/missing-packages.sh" "$here/web-packages.txt")
if [ "${1:-}" = "--available" ]; then
    [ ${#missing[@]} -eq 0 ] || [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null
    exit
fi
apt_updated=0
if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    as_root apt-get update -q
    apt_updated=1
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-upgrade --no-install-recommends "${missing[@]}"
fi

em_version="$(dpkg-query -W -f='${Version}' emscripten)"
cache="$cache_root/emscripten-${em_version//\~/_}"
mkdir -p "$cache"
if [ "${1:-}" = "--print-cache" ]; then
    echo "$cache"
    exit 0
fi

# --- 2. Source package versions -------------------------------------------------------------
packages=(bullet recastnavigation libsdl2 sqlite3 imgui nlohmann-json3 libstb googletest)

source_version() { # the newest version apt knows of a source package, or nothing
    { apt-cache showsrc "$1" 2>/dev/null || true; } | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}

has_deb_src() {
    grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# A deb-src entry with the same URIs, suites and components as the main Debian entry.
add_deb_src() {
    local src=/etc/apt/sources.list.d/debian.sources
    local dst=/etc/apt/sources.list.d/mechline-deb-src.sources
    if [ -f "$src" ]; then
        sed -E 's/^Types:.*/Types: deb-src/' "$src" | as_root tee "$dst" >/dev/null
    else
        local codename
        codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$codename" | as_root tee "$dst" >/dev/null
    fi
    log "added $dst"
}

declare -A version=()
need_update=0
for pkg in "${packages[@]}"; do
    v="$(source_version "$pkg")"
    [ -n "$v" ] || need_update=1
    version[$pkg]="$v"
done
if [ $need_update -eq 1 ]; then
    has_deb_src || add_deb_src
    if [ $apt_updated -eq 0 ]; then
        as_root apt-get update -q
    fi
    for pkg in "${packages[@]}"; do
        version[$pkg]="$(source_version "$pkg")"
        if [ -z "${version[$pkg]}" ]; then
            log "apt knows no source package $pkg (is there a deb-src entry?)"
            exit 1
        fi
    done
fi

# A library built with other flags than before gets a directory of its own (-<recipe>).
declare -A recipe=([googletest]=wasm-eh)
dir_of() { echo "$cache/$1-${version[$1]}${recipe[$1]:+-${recipe[$1]}}"; }
done_() { [ -f "$(dir_of "$1")/.built" ]; }

# Unpacks a source package into <dir>/src (fresh each time a build starts).
fetch() {
    local pkg=$1 dir
    dir="$(dir_of "$pkg")"
    rm -rf "$dir"
    mkdir -p "$dir/fetch"
    (cd "$dir/fetch" && apt-get source -q "$pkg=${version[$pkg]}" >"$dir/fetch.log" 2>&1) || {
        log "apt-get source $pkg failed:"
        tail -n 20 "$dir/fetch.log" >&2
        return 1
    }
    local tree
    tree="$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    mv "$tree" "$dir/src"
    rm -rf "$dir/fetch"
}

finish() { touch "$(dir_of "$1")/.built"; log "$1 ${version[$1]} built"; }

em_cmake() { # <src> <build> <prefix> [cmake args...]
    local src=$1 bld=$2 prefix=$3
    shift 3
    emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.configure.log" 2>&1 || { tail -n 30 "$bld.configure.log" >&2; return 1; }
    cmake --build "$bld" -j "$jobs" >"$bld.build.log" 2>&1 || { tail -n 30 "$bld.build.log" >&2; return 1; }
    cmake --install "$bld" >"$bld.install.log" 2>&1 || { tail -n 30 "$bld.install.log" >&2; return 1; }
}

build_bullet() {
    local d
    d="$(dir_of bullet)"
    fetch bullet
    em_cmake "$d/src" "$d/build" "$d" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
    finish bullet
}

build_recastnavigation() {
    local d
    d="$(dir_of recastnavigation)"
    fetch recastnavigation
    em_cmake "$d/src" "$d/build" "$d" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF
    finish recastnavigation
}

build_libsdl2() {
    local d
    d="$(dir_of libsdl2)"
    fetch libsdl2
    em_cmake "$d/src" "$d/build" "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF -DSDL_TEST=OFF
    finish libsdl2
}

build_sqlite3() {
    local d
    d="$(dir_of sqlite3)"
    fetch sqlite3
    # The single-file amalgamation comes from the native configure (tcl generates it).
    (cd "$d/src" && ./configure >"$d/configure.log" 2>&1 && make -j "$jobs" sqlite3.c >"$d/make.log" 2>&1) ||
        { tail -n 30 "$d/make.log" "$d/configure.log" >&2 2>/dev/null; return 1; }
    mkdir -p "$d/include" "$d/lib"
    # Durability comes from the page's sync to IndexedDB, not from fsync.
    emcc -O2 -c "$d/src/sqlite3.c" -o "$d/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_NO_SYNC=1 -DSQLITE_ENABLE_FTS5=0
    emar rcs "$d/lib/libsqlite3.a" "$d/sqlite3.o"
    cp "$d/src/sqlite3.h" "$d/src/sqlite3ext.h" "$d/include/"
    rm -f "$d/sqlite3.o"
    finish sqlite3
}

build_nlohmann-json3() {
    local d
    d="$(dir_of nlohmann-json3)"
    fetch nlohmann-json3
    mkdir -p "$d/include"
    cp -r "$d/src/single_include/nlohmann" "$d/include/"
    finish nlohmann-json3
}

build_libstb() {
    local d
    d="$(dir_of libstb)"
    fetch libstb
    mkdir -p "$d/include/stb" "$d/lib" "$d/obj"
    cp "$d/src/"stb_*.h "$d/include/stb/"
    # The implementations the game and Dear ImGui use (the native libstb has them all).
    local impl
    for impl in image_write:STB_IMAGE_WRITE image:STB_IMAGE truetype:STB_TRUETYPE rect_pack:STB_RECT_PACK; do
        local name=${impl%%:*} macro=${impl##*:}
        printf '#define %s_IMPLEMENTATION\n#include "stb_%s.h"\n' "$macro" "$name" >"$d/obj/stb_$name.c"
        emcc -O2 -Wno-implicit-function-declaration -I"$d/include/stb" -c "$d/obj/stb_$name.c" -o "$d/obj/stb_$name.o"
    done
    emar rcs "$d/lib/libstb.a" "$d/obj/"*.o
    rm -rf "$d/obj"
    finish libstb
}

build_imgui() {
    local d sdl
    d="$(dir_of imgui)"
    sdl="$(dir_of libsdl2)"
    fetch imgui
    mkdir -p "$d/include/imgui/backends" "$d/lib" "$d/obj"
    cp "$d/src/"*.h "$d/include/imgui/"
    cp "$d/src/backends/imgui_impl_sdl.h" "$d/src/backends/imgui_impl_opengl3.h" \
        "$d/src/backends/imgui_impl_opengl3_loader.h" "$d/include/imgui/backends/" 2>/dev/null ||
        cp "$d/src/backends/imgui_impl_sdl.h" "$d/src/backends/imgui_impl_opengl3.h" "$d/include/imgui/backends/"
    local f pids=()
    for f in "$d/src/"imgui*.cpp "$d/src/backends/imgui_impl_sdl.cpp" "$d/src/backends/imgui_impl_opengl3.cpp"; do
        em++ -O2 -std=c++17 -I"$d/src" -I"$(dir_of libstb)/include/stb" -I"$sdl/include/SDL2" \
            -c "$f" -o "$d/obj/$(basename "$f" .cpp).o" &
        pids+=($!)
    done
    for f in "${pids[@]}"; do wait "$f"; done
    emar rcs "$d/lib/libimgui.a" "$d/obj/"*.o
    rm -rf "$d/obj"
    finish imgui
}

build_googletest() {
    local d
    d="$(dir_of googletest)"
    fetch googletest
    # The tests throw and catch through GoogleTest: the same WebAssembly exceptions as the game.
    em_cmake "$d/src" "$d/build" "$d" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
        -DCMAKE_CXX_FLAGS=-fwasm-exceptions
    finish googletest
}

# --- 3. Build what is missing (SDL2 before ImGui; stb before ImGui; the rest side by side) ---
run() { # runs build_<pkg> unless built, logging to <cache>/<pkg>.log
    local pkg=$1
    done_ "$pkg" && return 0
    log "building $pkg ${version[$pkg]}"
    local rc=0
    set +e
    (set -e; "build_$pkg") >"$cache/$pkg.log" 2>&1
    rc=$?
    set -e
    if [ $rc -ne 0 ]; then
        log "$pkg failed (log: $cache/$pkg.log):"
        tail -n 40 "$cache/$pkg.log" >&2
        return 1
    fi
    log "$pkg ${version[$pkg]} done"
}

pids=()
for pkg in bullet recastnavigation sqlite3 nlohmann-json3 googletest; do
    run "$pkg" &
    pids+=($!)
done
(run libstb && run libsdl2 && run imgui) &
pids+=($!)
failed=0
for p in "${pids[@]}"; do
    wait "$p" || failed=1
done
[ $failed -eq 0 ] || { log "some libraries failed to build"; exit 1; }

# --- 4. Where they are, for cmake/Web.cmake -------------------------------------------------
out="$cache/deps.cmake"
{
    echo "# Written by tools/web-deps.sh: the browser build's libraries."
    for pkg in "${packages[@]}"; do
        var="$(echo "$pkg" | tr 'a-z-' 'A-Z_')"
        echo "set(MECHLINE_WEB_${var}_DIR \"$(dir_of "$pkg")\")"
    done
} >"$out.tmp"
mv "$out.tmp" "$out"
echo "$out"
