# Runs PROGRAM with ARGS and requires exit code 0 and stdout matching EXPECT
# (PASS_REGULAR_EXPRESSION alone would ignore the exit code).
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "exit code ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "output '${out}' does not match '${EXPECT}'")
endif()
