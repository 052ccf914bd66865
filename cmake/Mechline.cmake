# Helpers shared by every layer's CMakeLists.txt.

function(mechline_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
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
        set(labels ${A_TEST_LABELS})
        if(NOT labels)
            set(labels unit)
        endif()
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES LABELS "${labels}" ENVIRONMENT "MECHLINE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
    endif()
endfunction()
