# Every form that sets a write of its own stands in the two-station table
# (twostations_test.cpp), as a row or among the forms no second station's
# save can meet: a new form with its own write fails here until it joins.
#
# cmake -DSOURCES=<src folder> -DTABLE=<twostations_test.cpp> -P twostationsforms.cmake
#
# A form's own write is an assignment to a definition's `write`; the batch
# passes' `write` (pass.write) and the Defaults button's (defaults.write)
# are not forms' writes.
if(NOT SOURCES OR NOT TABLE)
  message(FATAL_ERROR "twostationsforms.cmake: name -DSOURCES=<src folder> and -DTABLE=<test source>")
endif()
file(READ "${TABLE}" table)
file(GLOB_RECURSE sources "${SOURCES}/*.cpp" "${SOURCES}/*.h")
set(missing "")
set(found 0)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" writes REGEX "[A-Za-z_]+\\.write[ \t]*=[^=]")
  set(own FALSE)
  foreach(line IN LISTS writes)
    if(NOT line MATCHES "(pass|defaults)\\.write[ \t]*=")
      set(own TRUE)
    endif()
  endforeach()
  if(NOT own)
    continue()
  endif()
  math(EXPR found "${found} + 1")
  file(RELATIVE_PATH relative "${SOURCES}/.." "${source}")
  string(FIND "${table}" "\"${relative}\"" at)
  if(at EQUAL -1)
    list(APPEND missing "${relative}")
  endif()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "twostationsforms.cmake: no form with a write of its own under ${SOURCES}")
endif()
if(missing)
  list(JOIN missing "\n  " named)
  message(FATAL_ERROR "Forms with a write of their own missing from the two-station table:\n  ${named}")
endif()
message(STATUS "${found} forms with a write of their own, each in the two-station table")
