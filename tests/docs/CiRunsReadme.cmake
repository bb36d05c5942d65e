# SPDX-License-Identifier: MIT
# CI runs the README's test command as the README writes it, and installs the dependencies only
# there (cmake -P): -DREADME=README.md -DCI=.ci/run
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${README}" commands REGEX "^    .*ctest --preset debug$")
list(LENGTH commands count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${README} should show one test command ending in ctest --preset debug, "
                      "not ${count}: ${commands}")
endif()
string(STRIP "${commands}" command)

file(STRINGS "${CI}" ci_lines)
list(FIND ci_lines "${command}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CI} does not run the README's test command as written:\n  ${command}")
endif()
file(STRINGS "${CI}" installs REGEX "^[^#]*install-deps\\.sh")
list(LENGTH installs count)
if(NOT count EQUAL 1)
  list(JOIN installs "\n  " shown)
  message(FATAL_ERROR "${CI} installs the dependencies ${count} times; the README's test command "
                      "already does:\n  ${shown}")
endif()
