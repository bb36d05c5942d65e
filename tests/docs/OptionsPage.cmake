# SPDX-License-Identifier: MIT
# The options page and --help agree, both ways (cmake -P): -DHUSHRUN=the game -DPAGE=options.md
# Every option that --help prints has one row of its own on the page (a row's first cell names
# it), and the page names no option anywhere that --help does not print: an option added to the
# program, or dropped from it, fails here until the page follows.
cmake_minimum_required(VERSION 3.25)

set(option_pattern "--[a-z][-a-z]*")

execute_process(COMMAND "${HUSHRUN}" --help RESULT_VARIABLE code OUTPUT_VARIABLE help
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "hushrun --help exited with ${code}: ${err}")
endif()
string(REGEX MATCHALL "${option_pattern}" offered "${help}")
list(REMOVE_DUPLICATES offered)
if(NOT "--help" IN_LIST offered)
  message(FATAL_ERROR "hushrun --help printed no options:\n${help}")
endif()

# The options that rows of the page's tables are about.
file(STRINGS "${PAGE}" rows REGEX "^\\| `")
set(listed)
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\\|[^|]*" first_cell "${row}")
  string(REGEX MATCHALL "${option_pattern}" names "${first_cell}")
  list(APPEND listed ${names})
endforeach()
# Every option the page names, in a row or in the prose around the tables.
file(READ "${PAGE}" page)
string(REGEX MATCHALL "${option_pattern}" named "${page}")
list(REMOVE_DUPLICATES named)

set(faults)
foreach(option IN LISTS offered)
  list(FIND listed "${option}" at)
  if(at EQUAL -1)
    list(APPEND faults "${option} is in --help but has no row of its own in ${PAGE}")
  endif()
endforeach()
set(seen)
foreach(option IN LISTS listed)
  if(option IN_LIST seen)
    list(APPEND faults "${option} has two rows in ${PAGE}: the page is one list")
  endif()
  list(APPEND seen "${option}")
endforeach()
foreach(option IN LISTS named)
  list(FIND offered "${option}" at)
  if(at EQUAL -1)
    list(APPEND faults "${PAGE} names ${option}, which hushrun --help does not print")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "the options page and --help disagree:\n  ${shown}")
endif()
message(STATUS "${PAGE} lists every option of --help, each in one row, and no other")
