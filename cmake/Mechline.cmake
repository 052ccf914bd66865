# Helpers shared by every layer's CMakeLists.txt.

# The standard headers nearly every source reaches through host/core, precompiled once for the
# whole tree (GCC only: clang checks the command line's macros against the header's and would
# refuse it across targets). A source still includes what it uses: a tree without the
# precompiled header (clang, -DMECHLINE_PCH=OFF) must build too.
option(MECHLINE_PCH "Precompile the common standard headers (GCC)" ON)

# mechline_warnings(<target>): the compile options every target of the project shares: the
# warnings and, where there is one, the precompiled header.
function(mechline_warnings target)
    if(TARGET mechline_pch AND NOT target STREQUAL "mechline_pch")
        target_precompile_headers(${target} REUSE_FROM mechline_pch)
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    endif()
    if(MECHLINE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(MECHLINE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage; only the fuzz targets link libFuzzer.
if(MECHLINE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "MECHLINE_FUZZ needs clang (cmake --preset fuzz)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Test programs compile as unity batches (several test files a translation unit): the test
# headers and the worlds they build are compiled once a batch instead of once a file. A file
# that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION.
option(MECHLINE_UNITY_TESTS "Compile each test program in unity batches" ON)
set(MECHLINE_UNITY_BATCH 8 CACHE STRING "Test files per unity batch")
# The end-to-end tests (*EndToEnd*.cpp, which drive the real program) compile on their own: their
# file-scope using-declarations would clash with the world-building tests' names.
function(mechline_unity_tests target)
    if(MECHLINE_UNITY_TESTS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MECHLINE_UNITY_BATCH})
        get_target_property(srcs ${target} SOURCES)
        foreach(src IN LISTS srcs)
            if(src MATCHES "EndToEnd[^/]*\\.cpp$")
                set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endif()
endfunction()

# mechline_library(<target> DEPS <libs...>)
# A static library of every .cpp in the calling directory (not its tests/), and, when the
# directory has tests/*.cpp, a GoogleTest program <target>_tests run by CTest.
function(mechline_library name)
    cmake_parse_arguments(A "" "" "DEPS;TEST_DEPS;TEST_LABELS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    target_compile_definitions(${name} PUBLIC MECHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              MECHLINE_VERSION="${PROJECT_VERSION}")
    mechline_warnings(${name})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(MECHLINE_NATIVE_ONLY_TESTS)
        list(FILTER tests EXCLUDE REGEX "${MECHLINE_NATIVE_ONLY_TESTS}")
    endif()
    if(MECHLINE_TESTS AND tests)
        add_executable(${name}_tests ${tests})
        target_link_libraries(${name}_tests PRIVATE ${name} ${A_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        mechline_warnings(${name}_tests)
        mechline_unity_tests(${name}_tests)
        set(labels ${A_TEST_LABELS})
        if(NOT labels)
            set(labels unit)
        endif()
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES LABELS "${labels}" ENVIRONMENT "MECHLINE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
    endif()
endfunction()

# Made after the sanitizer options above, which the header is compiled with like every source.
if(MECHLINE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_library(mechline_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
    target_precompile_headers(mechline_pch PRIVATE
        <algorithm> <array> <cmath> <cstddef> <cstdint> <deque> <functional> <map> <memory>
        <optional> <span> <stdexcept> <string> <string_view> <type_traits> <typeindex> <typeinfo>
        <unordered_map> <utility> <variant> <vector>)
    mechline_warnings(mechline_pch)
endif()
