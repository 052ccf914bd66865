# Every third-party library is a Debian package (tools/packages.txt installs them).
# Their headers are included as system headers so that our warnings stay about our code.

find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

if(MECHLINE_TESTS)
    find_package(GTest CONFIG REQUIRED)
    include(GoogleTest)
endif()
if(MECHLINE_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()

# Bullet: Debian's CMake config has no targets, pkg-config does.
pkg_check_modules(BULLET IMPORTED_TARGET bullet)
if(BULLET_FOUND)
    add_library(mechline::bullet INTERFACE IMPORTED)
    target_link_libraries(mechline::bullet INTERFACE PkgConfig::BULLET)
    target_include_directories(mechline::bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
endif()

# Recast/Detour: no pkg-config file and no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIBRARY Recast)
find_library(DETOUR_LIBRARY Detour)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd)
if(RECAST_INCLUDE_DIR AND RECAST_LIBRARY AND DETOUR_LIBRARY AND DETOUR_CROWD_LIBRARY)
    add_library(mechline::recast INTERFACE IMPORTED)
    target_include_directories(mechline::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
    target_link_libraries(mechline::recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
endif()

if(MECHLINE_WINDOW)
    find_package(SDL2 CONFIG REQUIRED)
    find_package(OpenGL REQUIRED)
    find_package(GLEW REQUIRED)
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
    pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
    add_library(mechline::window_deps INTERFACE IMPORTED)
    target_link_libraries(mechline::window_deps INTERFACE SDL2::SDL2 OpenGL::GL GLEW::GLEW PkgConfig::IMGUI PkgConfig::STB)
    target_include_directories(mechline::window_deps SYSTEM INTERFACE ${IMGUI_INCLUDE_DIRS}
        /usr/include/imgui/backends ${STB_INCLUDE_DIRS})
endif()
