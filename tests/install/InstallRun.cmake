# SPDX-License-Identifier: MIT
# Installs the build into WORK/prefix and checks the layout and the installed game (cmake -P):
#   -DBUILD=build folder -DTREE_HUSHRUN=the build tree's game -DWORK=folder
# The installed game runs from another folder, with the environment pointing away from any
# content the machine may hold, so it can only find what the prefix brought.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
set(elsewhere "${WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")

# check(<condition> MESSAGE): stops the test with the message unless the condition holds.
function(check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "")
  list(POP_BACK arg_UNPARSED_ARGUMENTS message)
  if(NOT (${arg_UNPARSED_ARGUMENTS}))
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

# A program with the environment of a machine that holds no other copy of the game.
function(run out_var expected_code)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=HUSHRUN_RESOURCES "HOME=${WORK}/home"
            "XDG_DATA_HOME=${WORK}/home/data" "XDG_DATA_DIRS=${WORK}/none" ${ARGN}
    WORKING_DIRECTORY "${elsewhere}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  string(JOIN " " shown ${ARGN})
  message(STATUS "${shown} -> ${code}\n${out}${err}")
  check(code STREQUAL expected_code "${shown} exited with ${code}, not ${expected_code}")
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE code OUTPUT_QUIET)
check(code EQUAL 0 "cmake --install failed (${code})")

# The layout: the programs in games/ (the package's section), the content, the launcher entry
# with its icons and AppStream file, the compressed manual pages, the copyright and changelog,
# the README with the pages it links to.
foreach(file games/hushrun games/hushrun-levels share/hushrun/Levels/LevelsConfig.json
             share/hushrun/Levels/pools.json share/hushrun/Texture/AppIcon.png
             share/applications/hushrun.desktop share/metainfo/hushrun.metainfo.xml
             share/icons/hicolor/scalable/apps/hushrun.svg share/man/man6/hushrun.6.gz
             share/man/man6/hushrun-levels.6.gz share/doc/hushrun/copyright
             share/doc/hushrun/changelog.gz share/doc/hushrun/README.md
             share/doc/hushrun/docs/options.md share/doc/hushrun/docs/qa-interface.md)
  check(EXISTS "${prefix}/${file}" "the install lacks ${file}")
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/hushrun.png")
  check(EXISTS "${icon}" "the install lacks the ${size}x${size} icon")
  file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)  # the PNG's width and height
  string(SUBSTRING "${header}" 0 8 width)
  math(EXPR width "0x${width}")
  check(width EQUAL size "the ${size}x${size} icon is ${width} pixels wide")
endforeach()
check(NOT EXISTS "${prefix}/bin" "the install has a bin/ folder: the programs belong in games/")
file(GLOB programs RELATIVE "${prefix}/games" "${prefix}/games/*")
list(SORT programs)
set(expected hushrun hushrun-levels)
check(programs STREQUAL expected "games/ holds ${programs}: only the game and the level tool belong there")
file(GLOB_RECURSE notes RELATIVE "${prefix}/share/hushrun" "${prefix}/share/hushrun/*.md")
check(NOT notes "share/hushrun holds ${notes}, which is not content")
file(STRINGS "${prefix}/share/applications/hushrun.desktop" entry)
check("Exec=${prefix}/games/hushrun" IN_LIST entry AND "Icon=hushrun" IN_LIST entry
      "the launcher entry does not start ${prefix}/games/hushrun with its icon")

# The installed game plays from its own prefix, keeping its save where it is told.
run(played 0 "${prefix}/games/hushrun" --headless --bot perfect --levels 1 --data-dir "${WORK}/data")
check(played MATCHES "level=1 recipe=[0-9]+ result=won" "the installed game did not win")
check(EXISTS "${WORK}/data/hushrun.db" "the installed game kept no save")

# The level tool works on the installed pools and writes the table the game was installed with.
run(tool 0 "${prefix}/games/hushrun-levels" --pools "${prefix}/share/hushrun/Levels/pools.json"
    --out "${WORK}/LevelsConfig.json")
file(SHA256 "${WORK}/LevelsConfig.json" generated)
file(SHA256 "${prefix}/share/hushrun/Levels/LevelsConfig.json" installed)
check(generated STREQUAL installed "the installed level table is not the one its pools give")

# A recording made by the installed game replays on the build tree's: the same content,
# wherever it lies.
run(recorded 0 "${prefix}/games/hushrun" --headless --frames 30 --record "${WORK}/session.replay"
    --data-dir "${WORK}/data")
run(replayed 0 "${TREE_HUSHRUN}" --replay "${WORK}/session.replay")

# Every option that each program's --help lists is in its manual page.
foreach(program hushrun hushrun-levels)
  run(help 0 "${prefix}/games/${program}" --help)
  execute_process(COMMAND gzip -dc "${prefix}/share/man/man6/${program}.6.gz"
                  OUTPUT_VARIABLE manual RESULT_VARIABLE code)
  check(code EQUAL 0 "share/man/man6/${program}.6.gz is not gzip")
  string(REGEX MATCHALL "--[a-z][-a-z]*" options "${help}")
  list(REMOVE_DUPLICATES options)
  foreach(option IN LISTS options)
    string(REPLACE "-" "\\-" spelt "${option}")
    string(FIND "${manual}" "${spelt}" at)
    check(NOT at EQUAL -1 "${option} is missing from the manual page ${program}.6")
  endforeach()
endforeach()
