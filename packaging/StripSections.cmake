# SPDX-License-Identifier: MIT
# Run by cpack after it installed the package's files into its staging folder: takes the
# .comment and .note sections out of the programs (objcopy), which strip leaves in.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "objcopy could not take the unneeded sections out of ${program}")
  endif()
endforeach()
