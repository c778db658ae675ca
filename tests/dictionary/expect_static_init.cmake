# Fails when one of the libraries (separated by "|") holds a dynamic
# initialiser, which g++ emits as a _GLOBAL__sub_I_ function.
string(REPLACE "|" ";" libraries "${LIBRARIES}")
foreach(library IN LISTS libraries)
  execute_process(COMMAND "${NM}" "${library}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}")
  endif()
  string(REGEX MATCHALL "_GLOBAL__sub_I_[A-Za-z0-9_.]*" initialisers "${symbols}")
  if(initialisers)
    message(FATAL_ERROR "${library} has dynamic initialisers: ${initialisers}")
  endif()
endforeach()
