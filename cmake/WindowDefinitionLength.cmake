# A window definition (the function that builds a window's FormDefinition,
# BrowseMember, ListDefinition, LookupDefinition, FilterDefinition,
# AnimalFrameDefinition, AnimalFrameList, FollowingList, FormList, a tick
# list's or a lookup's Setup) reads as the window's shape only while its parts, the
# fields, lists, rights and hooks, are functions of their own: its body
# stays within 60 lines.
#
# A report procedure (any function of a report's source: a print, a compile,
# a layout or a band) is held to the same length, so that a long print reads
# as its named parts do.
#
# Included, it gives vlk_long_window_definitions(); run as a script
# (cmake "-DSOURCES=src/*/ui/*.cpp|other.cpp" -P WindowDefinitionLength.cmake,
# each part a file or a glob; -DKIND=procedure for report sources) it fails
# naming every definition over the limit. A definition is found as the code
# base writes one: its return type at the start of the line, its body's braces
# counted with strings, characters and comments left out.

set(VLK_WINDOW_DEFINITION_LINES 60)

# The return types that open a window definition, and those that open any
# procedure: a type, perhaps qualified, templated, a pointer or a reference.
set(VLK_WINDOW_DEFINITION_TYPE
  "([A-Za-z_]+::)*[A-Za-z]*(Definition|BrowseMember|FrameList|FollowingList|FormList|Setup)")
set(VLK_PROCEDURE_TYPE "[A-Za-z_][A-Za-z_0-9:<>, ]*[*&]?")

# Appends to `result` "file:line name (N lines)" for each definition in
# `source` whose body is longer than `most` lines; `type` is the pattern of
# the return types that open one.
function(vlk_long_window_definitions source most result)
  if(ARGC GREATER 3)
    set(type "${ARGV3}")
  else()
    set(type "${VLK_WINDOW_DEFINITION_TYPE}")
  endif()
  file(READ "${source}" text)
  # Strings, characters and comments hold braces that are no code's; the
  # leftmost match wins, so a "//" inside a string stays the string's.
  string(REGEX REPLACE
    "\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)'|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/"
    "\"\"" text "${text}")
  # The lines as a CMake list: what a list reads as its own is replaced first.
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "@SC@" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(found "${${result}}")
  set(number 0)
  set(name "")      # the definition whose body is being read
  set(depth 0)
  set(opened 0)     # the line of its opening brace; 0 while still seeking it
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(name STREQUAL "")
      if(line MATCHES "^(static |inline |constexpr )*(${type}) +[*&]?~?[A-Za-z_][A-Za-z_0-9:~]* *\\(")
        # The name is the last word before the first parenthesis.
        string(FIND "${line}" "(" paren)
        string(SUBSTRING "${line}" 0 ${paren} head)
        string(REGEX MATCH "[A-Za-z_0-9:~]+ *$" name "${head}")
        string(STRIP "${name}" name)
        set(start ${number})
        set(depth 0)
        set(opened 0)
      else()
        continue()
      endif()
    endif()
    if(opened EQUAL 0)
      string(FIND "${line}" "{" brace)
      string(FIND "${line}" "@SC@" semicolon)
      # A declaration ends before any brace opens.
      if(NOT semicolon EQUAL -1 AND (brace EQUAL -1 OR semicolon LESS brace))
        set(name "")
        continue()
      endif()
      if(brace EQUAL -1)
        continue()
      endif()
      set(opened ${number})
    endif()
    string(REGEX MATCHALL "{" opens "${line}")
    string(REGEX MATCHALL "}" closes "${line}")
    list(LENGTH opens o)
    list(LENGTH closes c)
    math(EXPR depth "${depth} + ${o} - ${c}")
    if(depth LESS_EQUAL 0)
      math(EXPR body "${number} - ${opened} - 1")
      if(body GREATER most)
        list(APPEND found "${source}:${start} ${name} (${body} lines)")
      endif()
      set(name "")
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCES)
    message(FATAL_ERROR "WindowDefinitionLength.cmake: name the sources with -DSOURCES=...")
  endif()
  string(REPLACE "|" ";" patterns "${SOURCES}")
  set(sources "")
  foreach(pattern IN LISTS patterns)
    file(GLOB matched "${pattern}")
    list(APPEND sources ${matched})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "WindowDefinitionLength.cmake: no source matches ${SOURCES}")
  endif()
  if(KIND STREQUAL "procedure")
    set(type "${VLK_PROCEDURE_TYPE}")
    set(what "Report procedures")
    set(advice "build their bands, columns and compile steps in named parts")
  else()
    set(type "${VLK_WINDOW_DEFINITION_TYPE}")
    set(what "Window definitions")
    set(advice "build their fields, lists, rights and hooks in named parts")
  endif()
  set(long "")
  foreach(source IN LISTS sources)
    vlk_long_window_definitions("${source}" ${VLK_WINDOW_DEFINITION_LINES} long "${type}")
  endforeach()
  if(long)
    list(JOIN long "\n  " named)
    message(FATAL_ERROR "${what} over ${VLK_WINDOW_DEFINITION_LINES} lines; ${advice}:\n  ${named}")
  endif()
  list(LENGTH sources count)
  message(STATUS "${count} sources, no definition over ${VLK_WINDOW_DEFINITION_LINES} lines")
endif()
