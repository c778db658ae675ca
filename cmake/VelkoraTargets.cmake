# Helpers that keep Velkora's layering honest.
#
# A logic library (vlk_logic_library) is Qt-free: it may link only other logic
# libraries and non-Qt packages. Qt's include folders are not on the compiler's
# default search path, so a Qt header in a logic library fails to compile, and
# vlk_check_layering() refuses at configure time any logic library from which a
# Qt target can be reached through its links.

set_property(GLOBAL PROPERTY VLK_LOGIC_LIBRARIES "")

# Precompiled headers. Parsing the standard library, GoogleTest and above all
# Qt is most of what compiling a window or a test costs, so each kind of
# target reuses one header precompiled for all of its kind
# (vlk_precompiled_headers() makes them): logic libraries the standard
# library's, window libraries and programs Qt's, Qt Test programs Qt's with
# Qt Test, GoogleTest programs the standard library's with GoogleTest. Only
# headers from outside the project go in, so editing our own headers rebuilds
# no more than before. A reused header is valid only where the compiler's
# options and the macros it reads match its maker's, so each maker is made
# like its users; g++ says so where one does not match (-Winvalid-pch, an
# error in ci).
option(VLK_PCH "Precompile the headers of the standard library, GoogleTest and Qt" ON)

set(VLK_PCH_STD
  <algorithm> <array> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set> <span> <string>
  <string_view> <utility> <variant> <vector>)
set(VLK_PCH_QT
  <QAbstractTableModel> <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog>
  <QDialogButtonBox> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QMessageBox> <QPainter> <QPlainTextEdit> <QPointer>
  <QProgressBar> <QPushButton> <QRadioButton> <QScrollArea> <QScrollBar> <QShortcut> <QStyle> <QTabBar>
  <QTableView> <QTabWidget> <QTimer> <QToolBar> <QVBoxLayout>)

# Our own headers that nearly every unit of a kind reads: the runtime's
# context and transactions in every header, and the window kit's browse and
# forms in the windows' tests. A clean build of the ci preset precompiles them
# into the tests' headers (VLK_PCH_OWN_HEADERS), which spares each test unit
# parsing them again. The units of src/ and programs/ never get them, in any
# preset: each compiles on its own includes as the README's build compiles it,
# so that a unit that uses one of our headers without including it fails in CI
# as it would for a user.
set(VLK_PCH_OWN_RUNTIME runtime/datacontext.h runtime/writescope.h runtime/errormanager.h runtime/userport.h
  runtime/fixedstring.h)
set(VLK_PCH_OWN_KIT ui/maintenancebrowse.h ui/procedureregistry.h ui/qtstring.h ui/listpane.h ui/browseview.h)
# The test support most tests read: the GoogleTest programs' small flock in a
# data set, and the window tests' guard, data set and dialog driver.
set(VLK_PCH_OWN_GTEST common/flockfixture.h)
set(VLK_PCH_OWN_QTTEST support/qtransactionguard.h support/qtdataset.h support/modaldriver.h support/screenshot.h)

# A clean build of the ci preset compiles the units of each test program
# several to one (VLK_UNITY_BUILD): most of what a test unit costs is the
# headers it reads and the templates they make, which one unit of eight then
# reads and makes once. The libraries and programs are never batched: each of
# their units compiles alone, as the README's build compiles it, so that a
# unit that leans on another's includes or helpers fails in CI.
option(VLK_UNITY_BUILD "Compile the units of each test program several to one" OFF)
set(VLK_UNITY_BATCH 8 CACHE STRING "How many units a unity build compiles together")
# The units that keep helpers of their own under the same names as a
# neighbour's in that grouping (cmake/unity-apart.txt, one path from the
# project's folder a line) are grouped again among themselves, eight to one
# in the order of their target's sources; those that collide there too
# (cmake/unity-alone.txt) compile alone.
function(vlk_unity_list name file)
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/${file}" paths REGEX "^[^#]")
  list(TRANSFORM paths PREPEND "${PROJECT_SOURCE_DIR}/")
  set(${name} ${paths} PARENT_SCOPE)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${file}")
endfunction()
vlk_unity_list(VLK_UNITY_APART unity-apart.txt)
vlk_unity_list(VLK_UNITY_ALONE unity-alone.txt)
function(vlk_unity target)
  if(NOT VLK_UNITY_BUILD)
    return()
  endif()
  # Each unit's group is named here, so that the first grouping is the one
  # CMake's own batches would make of the units left in it.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(count0 0)
  set(count1 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE path)
    if(path IN_LIST VLK_UNITY_ALONE)
      continue()
    elseif(path IN_LIST VLK_UNITY_APART)
      set(round 1)
    else()
      set(round 0)
    endif()
    math(EXPR group "${count${round}} / ${VLK_UNITY_BATCH}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "r${round}_${group}")
    math(EXPR count${round} "${count${round}} + 1")
  endforeach()
endfunction()

# The Qt widgets every window library and Qt program links.
set(VLK_QT_WIDGETS Qt6::Widgets Qt6::PrintSupport Qt6::Charts)

# Makes the targets whose precompiled headers the others reuse; called once
# Qt and GoogleTest are found.
function(vlk_precompiled_headers)
  # Qt Test without the macros naming each test's own folders (for
  # QFINDTESTDATA, which no test uses): they differ between folders and so
  # would keep one precompiled Qt Test from serving every Qt Test program.
  add_library(vlk_qttest INTERFACE)
  target_link_libraries(vlk_qttest INTERFACE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(vlk_qttest SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(vlk_qttest INTERFACE QT_TESTLIB_LIB)

  if(NOT VLK_PCH)
    return()
  endif()
  set(unit "${CMAKE_BINARY_DIR}/pch/empty.cpp")
  file(CONFIGURE OUTPUT "${unit}" CONTENT "// Only the precompiled header is built from this unit.\n")

  # Our own headers go into the tests' makers only (see VLK_PCH_OWN_HEADERS).
  set(runtime "")
  set(kit "")
  set(gtests "")
  set(qttests "")
  if(VLK_PCH_OWN_HEADERS)
    list(TRANSFORM VLK_PCH_OWN_RUNTIME PREPEND "${PROJECT_SOURCE_DIR}/src/" OUTPUT_VARIABLE runtime)
    list(TRANSFORM VLK_PCH_OWN_KIT PREPEND "${PROJECT_SOURCE_DIR}/src/" OUTPUT_VARIABLE kit)
    list(TRANSFORM VLK_PCH_OWN_GTEST PREPEND "${PROJECT_SOURCE_DIR}/tests/" OUTPUT_VARIABLE gtests)
    list(TRANSFORM VLK_PCH_OWN_QTTEST PREPEND "${PROJECT_SOURCE_DIR}/tests/" OUTPUT_VARIABLE qttests)
    # CMake opens a precompiled header as a system header, which would keep
    # the warnings of our own headers in it, and those clang gives at the end
    # of a unit (an unused private field), from failing the build; the
    # outside headers are system headers by their folders.
    set(CMAKE_PCH_PROLOGUE "" PARENT_SCOPE)
  endif()

  add_library(vlk_pch_logic STATIC "${unit}")
  target_precompile_headers(vlk_pch_logic PRIVATE ${VLK_PCH_STD})
  vlk_warnings(vlk_pch_logic)

  add_library(vlk_pch_ui STATIC "${unit}")
  target_link_libraries(vlk_pch_ui PRIVATE ${VLK_QT_WIDGETS})
  target_precompile_headers(vlk_pch_ui PRIVATE ${VLK_PCH_STD} ${VLK_PCH_QT})
  vlk_warnings(vlk_pch_ui)
  vlk_window_sanitizers(vlk_pch_ui)

  # Qt's interface adds -fPIC after an executable's -fPIE, so a library's
  # header serves the Qt Test programs.
  add_library(vlk_pch_qttest STATIC "${unit}")
  target_link_libraries(vlk_pch_qttest PRIVATE ${VLK_QT_WIDGETS} vlk_qttest)
  target_precompile_headers(vlk_pch_qttest PRIVATE ${VLK_PCH_STD} ${VLK_PCH_QT} <QtTest> ${runtime} ${kit} ${qttests})
  vlk_warnings(vlk_pch_qttest)
  vlk_test_options(vlk_pch_qttest)
  vlk_window_test_sanitizers(vlk_pch_qttest)

  if(TARGET GTest::gtest)
    # Compiled as the GoogleTest programs are: position-independent for an
    # executable.
    add_library(vlk_pch_gtest OBJECT "${unit}")
    set_target_properties(vlk_pch_gtest PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(vlk_pch_gtest PRIVATE -fPIE)
    target_link_libraries(vlk_pch_gtest PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(vlk_pch_gtest PRIVATE ${VLK_PCH_STD} <gtest/gtest.h> <gmock/gmock.h> ${runtime} ${gtests})
    vlk_warnings(vlk_pch_gtest)
    vlk_test_options(vlk_pch_gtest)
  endif()
  # A precompiled header without its time of making is the same file when made
  # again, so that ccache finds the units that read it.
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    foreach(maker vlk_pch_logic vlk_pch_ui vlk_pch_qttest vlk_pch_gtest)
      if(TARGET ${maker})
        target_compile_options(${maker} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
      endif()
    endforeach()
  endif()
  if(VLK_PCH_OWN_HEADERS)
    foreach(maker vlk_pch_qttest vlk_pch_gtest)
      if(TARGET ${maker})
        target_include_directories(${maker} PRIVATE "${PROJECT_SOURCE_DIR}/src")
      endif()
    endforeach()
    target_include_directories(vlk_pch_qttest PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    if(TARGET vlk_pch_gtest)
      # The flock's fixture reads the generated tables' records.
      target_include_directories(vlk_pch_gtest PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_BINARY_DIR}/gen")
      add_dependencies(vlk_pch_gtest vlk_dictionary_tables)
    endif()
  endif()
endfunction()

# vlk_reuse_pch(<target> <logic|ui|qttest|gtest>)
function(vlk_reuse_pch target kind)
  if(NOT VLK_PCH OR NOT TARGET vlk_pch_${kind})
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM vlk_pch_${kind})
  # g++ 12 loses a precompiled header's diagnostic pragmas, and with them the
  # standard library's own silencing of these three warnings in its string
  # code (bits/char_traits.h), which then fail units of the logic libraries
  # that compile cleanly without the header. The windows and programs compile
  # clean with them, and the tests' code is not optimised, so the warnings,
  # which follow what the optimiser inlines, find nothing there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND kind STREQUAL "logic")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# The test programs' own code is compiled unoptimised, the libraries and
# programs it tests at the build type's level: it is a large share of what is
# compiled, optimising it costs a fifth more at -O1 and twice as much at -O2,
# and the time a test takes is spent in what it tests.
function(vlk_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
endfunction()

# The window definitions of the areas are compiled at -O1 in the optimised
# presets: they build a window once as it opens, where -O2 gains nothing a
# user could see and costs half as much again to compile. The kit, which
# draws and fills every list, keeps the build type's level. Under the
# sanitizers (VLK_SANITIZE_WINDOWS) all of them are unoptimised instead.
function(vlk_window_options target)
  if(NOT target STREQUAL "vlk_ui" AND NOT VLK_SANITIZE_WINDOWS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  endif()
endfunction()

# The undefined-behaviour sanitizer of the asan preset, on a target of the
# windows (see VLK_SANITIZE); under VLK_SANITIZE_WINDOWS the address sanitizer
# too, and every program that links the target links the sanitizers' runtime.
# g++ warns of values "maybe used uninitialized" along the paths the
# sanitizers' checks add to optimised code, where none is: the warning stays on
# in every build without them.
set(VLK_WINDOW_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
function(vlk_window_sanitizers target)
  if(VLK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=undefined -fno-sanitize-recover=undefined)
  elseif(VLK_SANITIZE_WINDOWS)
    # Unoptimised: the checks then cost half the compile time, and the
    # windows' tests wait on the event loop far more than they compute.
    target_compile_options(${target} PRIVATE ${VLK_WINDOW_SANITIZERS} -O0)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    else()
      target_link_options(${target} INTERFACE -fsanitize=address,undefined)
    endif()
  endif()
endfunction()

# A window test's own code under VLK_SANITIZE_WINDOWS: the address sanitizer,
# as over the windows it drives (the asan preset's global options give it the
# same), and the sanitizers' settings for its run.
function(vlk_window_test_sanitizers target)
  if(VLK_SANITIZE_WINDOWS)
    target_compile_options(${target} PRIVATE -fsanitize=address -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# clang reports the standard library's own use of what C++20 deprecates
# (std::stable_sort's temporary buffer) as ours: that one warning is left to g++.
function(vlk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-declarations>)
  if(VLK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# VLK_LOGIC_FROM names the build folder of another configuration of the same
# sources whose logic libraries are already built: a logic library whose
# archive is there is taken from it rather than compiled again. The sanitizer
# run of the window tests (scripts/test.sh) takes them from the ci build: what
# it is for is the windows' own lifetimes, the allocator's checks of every
# free and the interceptors' of every copy still cover the logic, and the
# logic has tests of its own.
set(VLK_LOGIC_FROM "" CACHE PATH "Build folder whose built logic libraries are linked instead of compiling them")

# Sets `out` to the archive of logic library `name` in VLK_LOGIC_FROM, or to
# nothing when it is to be compiled here.
function(vlk_prebuilt_logic name out)
  set(archive "")
  if(VLK_LOGIC_FROM)
    file(RELATIVE_PATH folder "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    set(candidate "${VLK_LOGIC_FROM}/${folder}/${CMAKE_STATIC_LIBRARY_PREFIX}${name}${CMAKE_STATIC_LIBRARY_SUFFIX}")
    if(EXISTS "${candidate}")
      set(archive "${candidate}")
    endif()
  endif()
  set(${out} "${archive}" PARENT_SCOPE)
endfunction()

# vlk_logic_library(<name> SOURCES ... [DEPENDS ...] [PACKAGES ...])
function(vlk_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PACKAGES" ${ARGN})
  if(ARG_SOURCES)
    vlk_prebuilt_logic(${name} prebuilt)
  endif()
  if(ARG_SOURCES AND prebuilt)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${prebuilt}")
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_PACKAGES})
  elseif(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_PACKAGES})
    vlk_warnings(${name})
    vlk_reuse_pch(${name} logic)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_PACKAGES})
  endif()
  set_property(GLOBAL APPEND PROPERTY VLK_LOGIC_LIBRARIES ${name})
endfunction()

# vlk_ui_library(<name> SOURCES ... [DEPENDS ...]): windows; links Qt.
function(vlk_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${VLK_QT_WIDGETS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vlk_warnings(${name})
  vlk_window_sanitizers(${name})
  vlk_window_options(${name})
  vlk_reuse_pch(${name} ui)
endfunction()

# vlk_test(<name> SOURCES ... DEPENDS ...): a GoogleTest program under CTest,
# with our main (tests/support/testmain.cpp): a test that shows a message
# while a transaction is open fails.
function(vlk_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock vlk_test_main vlk_test_datasets)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  vlk_warnings(${name})
  vlk_test_options(${name})
  vlk_reuse_pch(${name} gtest)
  vlk_unity(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "VLK_TEST_DATASETS=set:${VLK_TEST_DATASETS}" FIXTURES_REQUIRED VlkNewDataSets)
endfunction()

function(_vlk_reaches_qt target out)
  set(seen "")
  set(queue ${target})
  set(found "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6?::" OR current MATCHES "^Qt6")
      set(found ${current})
      break()
    endif()
    if(TARGET ${current})
      get_target_property(type ${current} TYPE)
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND queue ${aliased})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${current} LINK_LIBRARIES)
        if(links)
          list(APPEND queue ${links})
        endif()
      endif()
      get_target_property(ilinks ${current} INTERFACE_LINK_LIBRARIES)
      if(ilinks)
        list(APPEND queue ${ilinks})
      endif()
    endif()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(vlk_check_layering)
  get_property(libs GLOBAL PROPERTY VLK_LOGIC_LIBRARIES)
  foreach(lib IN LISTS libs)
    _vlk_reaches_qt(${lib} qt)
    if(qt)
      message(FATAL_ERROR "Logic library ${lib} reaches the Qt target ${qt}; logic stays Qt-free.")
    endif()
  endforeach()
endfunction()
