# The window kit's files stay short enough to read in one sitting: none over
# 1,000 lines, a file split along its concerns before it grows past them.
#
# Run as a script (cmake "-DSOURCES=src/ui/*.cpp|src/ui/*.h" -P KitFileLength.cmake,
# each part a file or a glob), it fails naming every file over the limit.

set(VLK_KIT_FILE_LINES 1000)

if(NOT SOURCES)
  message(FATAL_ERROR "KitFileLength.cmake: name the sources with -DSOURCES=...")
endif()
string(REPLACE "|" ";" patterns "${SOURCES}")
set(sources "")
foreach(pattern IN LISTS patterns)
  file(GLOB matched "${pattern}")
  list(APPEND sources ${matched})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "KitFileLength.cmake: no source matches ${SOURCES}")
endif()
set(long "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  string(REGEX MATCHALL "\n" breaks "${text}")
  list(LENGTH breaks count)
  if(count GREATER VLK_KIT_FILE_LINES)
    list(APPEND long "${source} (${count} lines)")
  endif()
endforeach()
if(long)
  list(JOIN long "\n  " named)
  message(FATAL_ERROR "Kit files over ${VLK_KIT_FILE_LINES} lines; split them along their concerns:\n  ${named}")
endif()
list(LENGTH sources count)
message(STATUS "${count} kit files, none over ${VLK_KIT_FILE_LINES} lines")
