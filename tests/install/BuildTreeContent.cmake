# SPDX-License-Identifier: MIT
# The build tree's game finds the content of the source tree it was configured from, wherever the
# build tree lies, and a game that finds none says where it looked (cmake -P):
#   -DBUILD=build folder -DSOURCE=source folder -DHUSHRUN=the build tree's game -DWORK=folder
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/lone/bin")

# A program run with the environment of a machine that holds no other copy of the game.
function(run out_var code_var program)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=HUSHRUN_RESOURCES "HOME=${WORK}/home"
            "XDG_DATA_HOME=${WORK}/home/data" "XDG_DATA_DIRS=${WORK}/none" "${program}" ${ARGN}
    WORKING_DIRECTORY "${WORK}/elsewhere"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message(STATUS "${program} ${ARGN} -> ${code}\n${out}${err}")
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

# Found where an installed game keeps its content, share/hushrun beside bin/, which in a build
# tree is the source's resources folder: the same lookup whether the tree is inside the
# checkout or not.
run(out code "${HUSHRUN}" --check-content)
if(NOT code EQUAL 0 OR NOT out MATCHES "content complete in ${BUILD}/share/hushrun:")
  message(FATAL_ERROR "the build tree's game did not find its content in ${BUILD}/share/hushrun")
endif()
file(REAL_PATH "${BUILD}/share/hushrun" linked)
file(REAL_PATH "${SOURCE}/resources" source)
if(NOT linked STREQUAL source)
  message(FATAL_ERROR "${BUILD}/share/hushrun is ${linked}, not the source tree's ${source}")
endif()

# The same program in a folder with no content near it lists every place it looked, and how
# to point it at one.
file(COPY "${HUSHRUN}" DESTINATION "${WORK}/lone/bin")
run(out code "${WORK}/lone/bin/hushrun" --headless --data-dir "${WORK}/save")
foreach(place "${WORK}/lone/share/hushrun" "${WORK}/lone/bin/resources" "${WORK}/lone/resources"
              "${WORK}/home/data/hushrun" "${WORK}/none/hushrun")
  string(FIND "${out}" "\n  ${place}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the game without content does not name ${place} among the places looked")
  endif()
endforeach()
if(NOT code EQUAL 1 OR NOT out MATCHES "--resources DIR" OR NOT out MATCHES "HUSHRUN_RESOURCES=DIR")
  message(FATAL_ERROR "the game without content does not say how to name its content")
endif()
