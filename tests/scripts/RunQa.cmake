# SPDX-License-Identifier: MIT
# Runs one QA check of the hushrun program, each in a fresh work folder (cmake -P):
#   -DMODE=script       -DSCRIPT=file        the script must pass
#   -DMODE=bot          -DBOT=kind -DLEVELS=n -DWON=w -DRISE=r
#                       w of the n levels won, and the level in the save risen by r
#   -DMODE=determinism  -DSCRIPT=file | -DBOT=kind -DLEVELS=n
#                       two runs give the same output and the same trace, byte for byte
# Always: -DHUSHRUN=program -DWORK=folder -DRESOURCES=folder, and for bots optionally
# -DGAME_RESOURCES=folder, played instead once the game's level table is there.
cmake_minimum_required(VERSION 3.25)

set(seed 1)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(DEFINED GAME_RESOURCES AND EXISTS "${GAME_RESOURCES}/Levels/LevelsConfig.json")
  set(RESOURCES "${GAME_RESOURCES}")
endif()
message(STATUS "content: ${RESOURCES}")

# hushrun <args> with a save folder of its own; sets <prefix>_out and fails on an unexpected
# exit code.
function(run_hushrun prefix data expected_code)
  execute_process(
    COMMAND "${HUSHRUN}" --headless --seed ${seed} --data-dir "${data}" --resources "${RESOURCES}"
            ${ARGN}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  string(JOIN " " shown ${ARGN})
  message(STATUS "hushrun ${shown} -> ${code}\n${out}${err}")
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "hushrun ${shown} exited with ${code}, not ${expected_code}")
  endif()
  set(${prefix}_out "${out}" PARENT_SCOPE)
endfunction()

# The level number in the save of `data`, read from a state dump.
function(saved_level out_var data)
  file(WRITE "${WORK}/dump.jsonl" "{\"cmd\":\"dump\"}\n")
  run_hushrun(dump "${data}" 0 --script "${WORK}/dump.jsonl")
  string(JSON level GET "${dump_out}" level NowLevel)
  set(${out_var} ${level} PARENT_SCOPE)
endfunction()

function(count_matches out_var text pattern)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "script")
  run_hushrun(script "${WORK}/data" 0 --script "${SCRIPT}")

elseif(MODE STREQUAL "bot")
  saved_level(before "${WORK}/data")
  run_hushrun(bot "${WORK}/data" 0 --bot ${BOT} --levels ${LEVELS})
  count_matches(lines "${bot_out}" "level=[0-9]+ recipe=[0-9]+ result=")
  count_matches(won "${bot_out}" "result=won")
  saved_level(after "${WORK}/data")
  math(EXPR rise "${after} - ${before}")
  if(NOT lines EQUAL LEVELS)
    message(FATAL_ERROR "${lines} result lines for ${LEVELS} levels")
  endif()
  if(NOT won EQUAL WON)
    message(FATAL_ERROR "${won} of ${LEVELS} levels won, not ${WON}")
  endif()
  if(NOT rise EQUAL RISE)
    message(FATAL_ERROR "the saved level went from ${before} to ${after}, not up by ${RISE}")
  endif()

elseif(MODE STREQUAL "determinism")
  if(DEFINED SCRIPT)
    set(command --script "${SCRIPT}")
    set(code 0)
  else()
    set(command --bot ${BOT} --levels ${LEVELS})
    set(code 0)
  endif()
  run_hushrun(first "${WORK}/first" ${code} ${command} --trace "${WORK}/first.trace")
  run_hushrun(second "${WORK}/second" ${code} ${command} --trace "${WORK}/second.trace")
  file(SIZE "${WORK}/first.trace" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "the trace is empty")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/first.trace"
                          "${WORK}/second.trace" RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the two runs wrote different traces: ${WORK}/first.trace, "
                        "${WORK}/second.trace")
  endif()
  if(NOT first_out STREQUAL second_out)
    message(FATAL_ERROR "the two runs printed different output")
  endif()

else()
  message(FATAL_ERROR "unknown MODE \"${MODE}\"")
endif()
