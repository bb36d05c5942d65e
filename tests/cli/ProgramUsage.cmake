# SPDX-License-Identifier: MIT
# One program's --help, --version and usage errors (cmake -P): -DPROGRAM=its file -DNAME=its name
cmake_minimum_required(VERSION 3.25)

function(run code_var out_var err_var)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(${code_var} "${code}" PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

run(code out err --help)
if(NOT code EQUAL 0 OR NOT out MATCHES "^Usage: ${NAME} \\[OPTION\\]\\.\\.\\.\n")
  message(FATAL_ERROR "${NAME} --help exited ${code} with:\n${out}${err}")
endif()
# Each line fits a terminal, and none shows the parser's type names or ranges.
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" width)
  if(width GREATER 79 OR line MATCHES "(TEXT|INT|UINT64|:PATH|REQUIRED| in \\[)")
    message(FATAL_ERROR "${NAME} --help: this line is not for a reader:\n${line}")
  endif()
endforeach()
if(NOT out MATCHES "\n      --version  " OR NOT out MATCHES "\n  -h, --help  ")
  message(FATAL_ERROR "${NAME} --help lists no --help or --version:\n${out}")
endif()

run(code out err --version)
if(NOT code EQUAL 0 OR NOT out MATCHES "^${NAME} [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "${NAME} --version exited ${code} with: ${out}${err}")
endif()

run(code out err --no-such-option --out x)
set(told "${NAME}: unrecognized option '--no-such-option'\nTry '${NAME} --help' for more information.\n")
if(NOT code EQUAL 2 OR NOT err STREQUAL told OR NOT out STREQUAL "")
  message(FATAL_ERROR "${NAME} --no-such-option exited ${code} with:\n${out}${err}")
endif()
message(STATUS "${NAME}: --help, --version and an unknown option as a user expects")
