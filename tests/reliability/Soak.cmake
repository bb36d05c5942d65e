# SPDX-License-Identifier: MIT
# Soak (cmake -P): for each of $ENV{HR_SOAK_SEEDS} seeds (default -DSEEDS) from
# $ENV{HR_SOAK_FIRST_SEED} on (default 1, so that several soaks can share the work) a bot plays
# $ENV{HR_SOAK_LEVELS} levels (default -DLEVELS), all on one save: the human bot on odd seeds,
# pressing late and now and then losing, the perfect one on even seeds, so that the levels also
# climb through the table and beyond it. Every run must exit 0 with nothing on stderr (under the
# sanitizer preset a finding ends the run), print a line per level and never time out; at the
# end the save holds every win. -DHUSHRUN=program -DRESOURCES=folder -DWORK=folder
cmake_minimum_required(VERSION 3.25)

set(seeds ${SEEDS})
set(levels ${LEVELS})
set(first 1)
if(DEFINED ENV{HR_SOAK_FIRST_SEED})
  set(first $ENV{HR_SOAK_FIRST_SEED})
endif()
if(DEFINED ENV{HR_SOAK_SEEDS})
  set(seeds $ENV{HR_SOAK_SEEDS})
endif()
if(DEFINED ENV{HR_SOAK_LEVELS})
  set(levels $ENV{HR_SOAK_LEVELS})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(data "${WORK}/save")

function(hushrun out_var)
  execute_process(
    COMMAND "${HUSHRUN}" --headless --data-dir "${data}" --resources "${RESOURCES}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0" OR NOT err STREQUAL "")
    string(JOIN " " shown ${ARGN})
    message(FATAL_ERROR "hushrun ${shown} exited with ${code}:\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

set(played 0)
set(won 0)
math(EXPR last "${first} + ${seeds} - 1")
foreach(seed RANGE ${first} ${last})
  math(EXPR odd "${seed} % 2")
  if(odd)
    set(bot human)
  else()
    set(bot perfect)
  endif()
  hushrun(out --bot ${bot} --levels ${levels} --seed ${seed})
  string(REGEX MATCHALL "level=[0-9]+ recipe=[0-9]+ result=[a-z]+" lines "${out}")
  string(REGEX MATCHALL "result=won" wins "${out}")
  list(LENGTH lines count)
  list(LENGTH wins count_won)
  if(NOT count EQUAL levels)
    message(FATAL_ERROR "seed ${seed}: ${count} result lines for ${levels} levels:\n${out}")
  endif()
  if(out MATCHES "timed out")
    message(FATAL_ERROR "seed ${seed}: a level never ended:\n${out}")
  endif()
  math(EXPR played "${played} + ${count}")
  math(EXPR won "${won} + ${count_won}")
endforeach()

file(WRITE "${WORK}/dump.jsonl" "{\"cmd\":\"dump\"}\n")
hushrun(dump --script "${WORK}/dump.jsonl")
string(JSON level GET "${dump}" level NowLevel)
math(EXPR expected "1 + ${won}")
if(NOT level EQUAL expected)
  message(FATAL_ERROR "the save holds level ${level} after ${won} wins from level 1")
endif()
message(STATUS "soak: ${played} levels over ${seeds} seeds, ${won} won, none timed out, "
               "level ${level} saved")
