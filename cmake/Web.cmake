# The browser build (emscripten; `make web`, CMake preset "web"): the libraries come from
# tools/web-deps.sh, which builds them from Debian source packages into a cache and writes the
# deps.cmake file named by MECHLINE_WEB_DEPS. Defines the same targets as Dependencies.cmake.
#
# Programs link for node by default (the unit tests and the headless game, with the real file
# system); a target with the MECHLINE_PAGE property set links for the web page instead (web/).

if(NOT MECHLINE_WEB_DEPS OR NOT EXISTS "${MECHLINE_WEB_DEPS}")
    message(FATAL_ERROR "MECHLINE_WEB_DEPS must name the deps.cmake that tools/web-deps.sh writes")
endif()
include("${MECHLINE_WEB_DEPS}")

# Exceptions are caught (load errors, usage errors), so every object is built with them: as
# WebAssembly exceptions, which cost nothing until one is thrown (emscripten's JavaScript ones
# route every call that may throw through JavaScript).
add_compile_options(-fwasm-exceptions)

# Clang finds the coroutine names host/core/Coroutine.h maps into std where libc++ 13 keeps them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
set(page "$<BOOL:$<TARGET_PROPERTY:MECHLINE_PAGE>>")
add_link_options("$<$<NOT:${page}>:-sENVIRONMENT=node;-sNODERAWFS=1;-sEXIT_RUNTIME=1>")

# node runs what the tests start (CTest, gtest discovery). This emscripten's loader needs the
# Debian node modules and, on node 20, its own way of reading the .wasm from disk.
find_program(MECHLINE_NODE node REQUIRED)
set(MECHLINE_NODE_ENV "NODE_PATH=/usr/share/nodejs")
# emcc runs node tools at link time that need the same module path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${MECHLINE_NODE_ENV})
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${MECHLINE_NODE_ENV};${MECHLINE_NODE};--no-experimental-fetch")

# Tests that start the program (or another process) or need what this libc++ and the browser
# lack; they stay native-only:
#  EndToEnd*: start the program as a child process; WindowTests: open a window in a child process;
#  EntityTest: reads a child process's output; CoreManagerTest: <source_location>;
#  SettingsStoreTest: setfsuid to test unreadable files; PlayabilityTest, RecordTest: run the
#  program on edited assets or recordings.
set(MECHLINE_NATIVE_ONLY_TESTS "EndToEnd[A-Za-z]*Test\\.cpp$|/WindowTests\\.cpp$|/EntityTest\\.cpp$|/CoreManagerTest\\.cpp$|/SettingsStoreTest\\.cpp$|/PlayabilityTest\\.cpp$|/RecordTest\\.cpp$")

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${MECHLINE_WEB_SQLITE3_DIR}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${MECHLINE_WEB_SQLITE3_DIR}/lib/libsqlite3.a)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${MECHLINE_WEB_NLOHMANN_JSON3_DIR}/include)

if(MECHLINE_TESTS)
    set(gt ${MECHLINE_WEB_GOOGLETEST_DIR})
    add_library(GTest::gtest INTERFACE IMPORTED)
    target_include_directories(GTest::gtest SYSTEM INTERFACE ${gt}/include)
    target_link_libraries(GTest::gtest INTERFACE ${gt}/lib/libgtest.a)
    add_library(GTest::gmock INTERFACE IMPORTED)
    target_link_libraries(GTest::gmock INTERFACE ${gt}/lib/libgmock.a GTest::gtest)
    add_library(GTest::gtest_main INTERFACE IMPORTED)
    target_link_libraries(GTest::gtest_main INTERFACE ${gt}/lib/libgtest_main.a GTest::gtest)
    include(GoogleTest)
endif()

set(bt ${MECHLINE_WEB_BULLET_DIR})
add_library(mechline::bullet INTERFACE IMPORTED)
target_include_directories(mechline::bullet SYSTEM INTERFACE ${bt}/include/bullet)
target_link_libraries(mechline::bullet INTERFACE ${bt}/lib/libBulletSoftBody.a ${bt}/lib/libBulletDynamics.a
                                                 ${bt}/lib/libBulletCollision.a ${bt}/lib/libLinearMath.a)

set(rc ${MECHLINE_WEB_RECASTNAVIGATION_DIR})
add_library(mechline::recast INTERFACE IMPORTED)
target_include_directories(mechline::recast SYSTEM INTERFACE ${rc}/include/recastnavigation)
target_link_libraries(mechline::recast INTERFACE ${rc}/lib/libDetourCrowd.a ${rc}/lib/libDetour.a ${rc}/lib/libRecast.a)

if(MECHLINE_WINDOW)
    set(sdl ${MECHLINE_WEB_LIBSDL2_DIR})
    set(im ${MECHLINE_WEB_IMGUI_DIR})
    set(stb ${MECHLINE_WEB_LIBSTB_DIR})
    add_library(mechline::window_deps INTERFACE IMPORTED)
    target_include_directories(mechline::window_deps SYSTEM INTERFACE ${sdl}/include/SDL2 ${im}/include/imgui
                               ${im}/include/imgui/backends ${stb}/include/stb)
    target_link_libraries(mechline::window_deps INTERFACE ${im}/lib/libimgui.a ${stb}/lib/libstb.a
                                                          ${sdl}/lib/libSDL2.a)
    target_link_options(mechline::window_deps INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        # JS helpers SDL's audio calls (a file: their library names start with a '$' CMake would escape).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-funcs.json")
endif()
