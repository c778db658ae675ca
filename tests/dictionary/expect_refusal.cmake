# Runs vlk_dictgen on one faulty declaration, with the good fixtures beside it,
# and passes when the run fails and its errors hold the text of every
# "# expect: <text>" line of the file.
file(STRINGS "${DECLARATION}" expectations REGEX "^# expect: ")
if(NOT expectations)
  message(FATAL_ERROR "${DECLARATION} has no '# expect: ' line")
endif()
file(GLOB fixtures "${FIXTURES}/*.vdd")
execute_process(
  COMMAND "${DICTGEN}" --out "${OUT}" ${fixtures} "${DECLARATION}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "vlk_dictgen accepted ${DECLARATION}")
endif()
set(missing "")
foreach(line IN LISTS expectations)
  string(REGEX REPLACE "^# expect: " "" expected "${line}")
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND missing "  ${expected}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "vlk_dictgen (exit ${result}) did not say:\n${missing}It said:\n${errors}")
endif()
