# Builds each probe of a unit that uses one of our headers without including
# it, and passes only when each fails for that reason: the libraries and
# programs are compiled unit by unit on their own includes, as the README's
# build compiles them.
foreach(probe vlk_window_include_probe:fromUtf8 vlk_logic_include_probe:padded)
  string(REPLACE ":" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 name)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target ${target}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    message(FATAL_ERROR "${target} compiled: a unit that calls ${name} without including its header was taken")
  endif()
  # clang quotes the name with ', g++ with the locale's quotation marks.
  if(NOT out MATCHES "(no member named .${name}.|.${name}.* is not a member|undeclared identifier .${name}.|.${name}.* was not declared)")
    message(FATAL_ERROR "${target} failed, but not for the missing include:\n${out}")
  endif()
  message(STATUS "${target} refused for the missing declaration of ${name}")
endforeach()
