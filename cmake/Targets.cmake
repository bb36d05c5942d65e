# SPDX-License-Identifier: MIT
# One static library per source folder, one test program per test folder. A folder's
# sources are globbed so that adding a class never means editing a build file.

add_library(hr_options INTERFACE)
target_compile_options(hr_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                            -Woverloaded-virtual)
# GCC 12 at -O3 reports false -Wrestrict inside std::string concatenation (its bug 105651)
# and false -Wmaybe-uninitialized inside std::vector moves; both are off for it alone.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hr_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(HR_WERROR)
  target_compile_options(hr_options INTERFACE -Werror)
endif()
target_compile_definitions(hr_options INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL
                                                HR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                HR_GAME_VERSION="${PROJECT_VERSION}")
# The optimised build is hardened as Debian hardens its packages: fortified libc calls, a stack
# protector, and relocations bound at start and then made read-only. It costs nothing measurable:
# the perfect bot's 20 levels take 380.7 +- 7.7 ms hardened and 382.5 +- 4.8 ms without (hyperfine,
# 40 runs each; HR_HARDENING=OFF builds the other).
# A WebAssembly module has no ELF relocations nor a fortified C library: the browser's sandbox
# is its hardening.
option(HR_HARDENING "Harden the optimised build (fortify, stack protector, full RELRO)" ON)
if(HR_HARDENING AND NOT EMSCRIPTEN)
  target_compile_options(hr_options INTERFACE $<$<CONFIG:Release>:-fstack-protector-strong>)
  target_compile_definitions(hr_options INTERFACE $<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
  target_link_options(hr_options INTERFACE $<$<CONFIG:Release>:LINKER:-z,relro,-z,now>)
endif()
if(HR_SANITIZE AND HR_FUZZ)
  # Clang 14 cannot build the game's coroutines with UBSan and fuzzer coverage together ("cannot
  # represent a difference across sections"); the fuzz build keeps ASan, the asan preset UBSan.
  target_compile_options(hr_options INTERFACE -fsanitize=address -fno-omit-frame-pointer)
  target_link_options(hr_options INTERFACE -fsanitize=address)
elseif(HR_SANITIZE)
  target_compile_options(hr_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(hr_options INTERFACE -fsanitize=address,undefined)
endif()
if(HR_TSAN)
  if(HR_SANITIZE)
    message(FATAL_ERROR "HR_TSAN and HR_SANITIZE cannot be combined: build them apart")
  endif()
  # -O1: ThreadSanitizer runs several times slower than a plain build; this wins much back.
  target_compile_options(hr_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -O1)
  target_link_options(hr_options INTERFACE -fsanitize=thread)
endif()
# Coverage for libFuzzer in every library; only the fuzz targets link its driver.
if(HR_FUZZ)
  target_compile_options(hr_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# hr_library(NAME DIR [EXCLUDE REGEX] [ONLY REGEX] [PUBLIC DEPS ...] [PRIVATE DEPS ...]): a
# static library from src/DIR/*.cpp (without the files matching EXCLUDE, or only those matching
# ONLY, and never a main). Dependencies named before any keyword are public. Third-party
# libraries that only the sources use (SDL, GL, SQLite) go PRIVATE, so that nothing above the
# platform layer can reach them.
function(hr_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE;ONLY" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(/main|Main)\\.cpp$")
  if(arg_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(arg_ONLY)
    list(FILTER srcs INCLUDE REGEX "${arg_ONLY}")
  endif()
  hr_library_from(${name} "${srcs}" PUBLIC ${arg_UNPARSED_ARGUMENTS} ${arg_PUBLIC} PRIVATE
                  ${arg_PRIVATE})
endfunction()

# hr_library_from(NAME "SOURCES" [PUBLIC DEPS ...] [PRIVATE DEPS ...]): the same from a list.
function(hr_library_from name srcs)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;PRIVATE")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC hr_options ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE hr_options ${arg_PUBLIC})
  endif()
endfunction()

# hr_tests(NAME DIR [LABEL L] [DEPS ...]): a GoogleTest program from tests/DIR/*.cpp, registered
# with ctest, its tests labelled L if given. Stress tests (*_stress_test.cpp) stay out of it:
# hr_stress_tests makes them a program of their own, labelled "stress", so that a sanitizer run
# can build and run just them.
function(hr_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_stress_test\\.cpp$")
  hr_test_program(${name} "${arg_LABEL}" "${srcs}" ${arg_UNPARSED_ARGUMENTS})
endfunction()

# hr_stress_tests(NAME DIR [DEPS ...]): the stress tests of tests/DIR, labelled "stress"
function(hr_stress_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*_stress_test.cpp)
  hr_test_program(${name} stress "${srcs}" ${ARGN})
endfunction()

# The unit test programs. A build that only has to show what the debug build cannot (the
# optimised program under the reliability, script and install tests) leaves them out.
option(HR_UNIT_TESTS "Build the unit test programs" ON)

function(hr_test_program name labels srcs)
  if(NOT srcs OR NOT HR_UNIT_TESTS)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # The discovered tests take their properties as one flat list of names and values, in which
  # the environment's two entries count as two items: the labels go first to stay paired.
  if(labels)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS ${labels}
                                    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
