# Every Qt Test program runs under the transaction guard: its main is the
# project's (VLK_QTEST_MAIN, never Qt's own QTEST_MAIN), and its cleanup()
# checks after each test function (VLK_CHECK_NO_MESSAGE_IN_TRANSACTION()).
#
# Included, it gives vlk_qt_test_fault(); run as a script
# (cmake -DSOURCES=a.cpp|b.cpp -P QtTestMain.cmake) it fails on the first
# source that breaks the rule.

# Sets `result` to what `source` lacks, or to nothing when it keeps the rule.
function(vlk_qt_test_fault source result)
  file(READ "${source}" text)
  set(fault "")
  if(text MATCHES "(^|[^A-Za-z0-9_])QTEST_(GUILESS_|APPLESS_)?MAIN[ \t]*\\(")
    set(fault "uses Qt's own test main; use VLK_QTEST_MAIN (support/qtransactionguard.h)")
  elseif(NOT text MATCHES "VLK_QTEST_MAIN[ \t]*\\(")
    set(fault "has no VLK_QTEST_MAIN (support/qtransactionguard.h)")
  elseif(NOT text MATCHES "VLK_CHECK_NO_MESSAGE_IN_TRANSACTION\\(\\)")
    set(fault "does not call VLK_CHECK_NO_MESSAGE_IN_TRANSACTION() in cleanup()")
  endif()
  set(${result} "${fault}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCES)
    message(FATAL_ERROR "QtTestMain.cmake: name the sources with -DSOURCES=...")
  endif()
  string(REPLACE "|" ";" SOURCES "${SOURCES}")
  foreach(source IN LISTS SOURCES)
    vlk_qt_test_fault("${source}" fault)
    if(fault)
      message(FATAL_ERROR "${source} ${fault}")
    endif()
  endforeach()
endif()
