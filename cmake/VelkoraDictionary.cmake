# Dictionaries generated from declaration files (*.vdd) by vlk_dictgen.
#
# vlk_generate_dictionary(<target>
#     OUTPUT_DIR <dir>          where the generated files go
#     [INCLUDE_DIR <dir>]       put on the include path; default ${CMAKE_BINARY_DIR}/gen, so that
#                               OUTPUT_DIR gen/dictionary/generated is included as
#                               "dictionary/generated/ADATA01A.h"
#     [NAMESPACE <ns>]          of the generated code and its allTables(); default vlk::dict
#     FILES <file.vdd...>       may be empty: the catalogue is then empty
#     [DEPENDS <libraries...>])
#
# Makes <target> a logic library of the generated sources. The names of the
# generated files follow from the declaration files' names, so the caller
# globs them with CONFIGURE_DEPENDS. One command writes them all: it reads
# every file because tables refer to each other, and it rewrites only files
# whose text changed, so with the files as BYPRODUCTS Ninja's restat rebuilds
# only what depends on a changed table (and the units compiled with it).
function(vlk_generate_dictionary target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;INCLUDE_DIR;NAMESPACE" "FILES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "vlk_generate_dictionary(${target}): OUTPUT_DIR is required")
  endif()
  if(NOT ARG_INCLUDE_DIR)
    set(ARG_INCLUDE_DIR "${CMAKE_BINARY_DIR}/gen")
  endif()
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE "vlk::dict")
  endif()

  set(sources "${ARG_OUTPUT_DIR}/catalogue.cpp")
  set(byproducts "${ARG_OUTPUT_DIR}/catalogue.cpp" "${ARG_OUTPUT_DIR}/tables.h")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(label "${file}" NAME_WE)
    list(APPEND sources "${ARG_OUTPUT_DIR}/${label}.cpp")
    list(APPEND byproducts "${ARG_OUTPUT_DIR}/${label}.h" "${ARG_OUTPUT_DIR}/${label}.cpp")
  endforeach()

  # Taken from VLK_LOGIC_FROM, the library comes with the headers generated
  # beside it there.
  vlk_prebuilt_logic(${target} prebuilt)
  if(prebuilt)
    file(RELATIVE_PATH folder "${CMAKE_BINARY_DIR}" "${ARG_INCLUDE_DIR}")
    vlk_logic_library(${target} SOURCES ${sources} DEPENDS vlk_runtime ${ARG_DEPENDS})
    target_include_directories(${target} INTERFACE "${VLK_LOGIC_FROM}/${folder}")
    return()
  endif()

  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${byproducts}
    COMMAND vlk_dictgen --out "${ARG_OUTPUT_DIR}" --namespace "${ARG_NAMESPACE}" ${ARG_FILES}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS vlk_dictgen ${ARG_FILES}
    COMMENT "Generating the dictionary ${target}"
    VERBATIM)

  vlk_logic_library(${target} SOURCES ${sources} "${stamp}" DEPENDS vlk_runtime ${ARG_DEPENDS})
  target_include_directories(${target} PUBLIC "${ARG_INCLUDE_DIR}")
  # A table's unit is small and mostly the headers it reads, so the units are
  # compiled sixteen to one; editing a declaration rebuilds its sixteen.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()
