# Compiler settings shared by every target of the tree.

set(PW_WARNINGS -Wall -Wextra)
# GCC 12 reports std::optional<QString> as maybe-uninitialized once inlined at -O2 (a false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PW_WARNINGS -Wno-maybe-uninitialized)
endif()

# The test build keeps the tree free of warnings: in our own targets (third-party headers come in as
# system headers) a warning fails the build.
if(PW_WARNINGS_AS_ERRORS)
  list(APPEND PW_WARNINGS -Werror)
endif()

if(PW_SANITIZE)
  set(PW_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${PW_SANITIZER_FLAGS})
  add_link_options(${PW_SANITIZER_FLAGS})
  # Line tables are enough for sanitizer reports; full debug info made every test program a quarter gigabyte.
  add_compile_options(-g1)
endif()

# ThreadSanitizer sees what our code does across threads; Qt itself is not built with it, so what Qt
# hands from one thread to another (queued calls, thread pool tasks) is suppressed in tests/tsan.supp.
if(PW_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=thread)
endif()

# Unity builds compile a target's sources eight to a unit: the standard, Qt and sanitizer code that every
# file of a batch instantiates is compiled once, which cuts the test build's compile time to about a third.
# Files whose file-local names clash with another file's are compiled alone (cmake/UnitySkips.cmake).
option(PW_UNITY_BUILD "Compile each target's sources in batches of eight" ON)
if(PW_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes its sources, so GCC would take a fixture in an unnamed namespace for one in a header.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# The test build makes plumewick_core and plumewick_app shared libraries: its hundred-odd test and
# benchmark programs then link in a moment instead of each copying the sanitizer-built libraries whole.
option(PW_SHARED_LIBRARIES "Build plumewick_core and plumewick_app as shared libraries" OFF)
if(PW_SHARED_LIBRARIES)
  set(PW_LIBRARY_TYPE SHARED)
  # Calls inside a library go straight to its own functions, as they do when it is linked in whole.
  set(PW_SHARED_LIBRARY_LINK_OPTIONS -Wl,-Bsymbolic-functions)
else()
  set(PW_LIBRARY_TYPE STATIC)
endif()

# lld links the large sanitizer-built test programs in about a third of GNU ld's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PW_HAVE_LLD)
if(PW_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# __FILE__ names sources relative to the repository root, as the error log shows them.
# ccache with a base folder compiles sources by their path relative to the build folder; map that form too.
file(RELATIVE_PATH PW_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" PW_SOURCE_FROM_BUILD "${PW_SOURCE_FROM_BUILD}")
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${PW_SOURCE_FROM_BUILD}/=)

function(pw_target_defaults target)
  target_compile_options(${target} PRIVATE ${PW_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_USE_QSTRINGBUILDER)
endfunction()

# A module of ours that the program loads on first use (dlopen), built into lib/plumewick of the build
# tree and installed there: pw_add_loadable_module(<target> SOURCES ... LIBRARIES ...).
function(pw_add_loadable_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_library(${target} MODULE ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/plumewick)
  pw_target_defaults(${target})
  install(TARGETS ${target} LIBRARY DESTINATION lib/plumewick)
endfunction()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt, in name order.
function(pw_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT child STREQUAL "fuzz")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Precompiled headers: the standard and Qt headers most of our files include, parsed once per library
# (or once for all test programs) instead of once per file. Our own headers stay out, so that a file
# still compiles from its own includes (check with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON). A library
# makes its own; programs share one made by pw_add_precompiled_headers.
set(PW_PCH_CORE_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional> <span> <string> <vector>
  <QByteArray> <QColor> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QList> <QObject>
  <QPainter> <QPainterPath> <QString> <QStringList> <QTextDocument> <QUrl> <QVariant> <QVariantMap>)
# The application's, with Qt Widgets; never for plumewick_core, which stays free of them.
set(PW_PCH_WIDGETS_HEADERS ${PW_PCH_CORE_HEADERS}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QMenu> <QMouseEvent> <QPointer>
  <QPushButton> <QVBoxLayout> <QWidget>)

# pw_add_precompiled_headers(<name> HEADERS ... LIBRARIES ...) makes precompiled headers that other
# targets reuse (target_precompile_headers(<target> REUSE_FROM <name>)). GCC takes them only where every
# macro defined when they were made is defined alike, so <name> defines no more than its LIBRARIES do:
# its users link the same libraries and may define more.
function(pw_add_precompiled_headers name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LIBRARIES")
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled headers of ${name} are its only product.\n")
  add_library(${name} OBJECT ${anchor})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  pw_target_defaults(${name})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# Start-up registrations of <library> (plumewick_core or plumewick_app): pw_add_startup_sources(<library>
# <sources...>). They are compiled once, into an object library whose objects every program linking
# <library> takes in as its own, so the static linker cannot drop them. Libraries never take them: a
# shared plumewick_app would hold a second copy, and the object library itself none.
function(pw_add_startup_sources library)
  set(objects ${library}_startup)
  if(NOT TARGET ${objects})
    add_library(${objects} OBJECT)
    set_target_properties(${objects} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${objects} PRIVATE ${library})
    pw_target_defaults(${objects})
    target_sources(${library} INTERFACE
      "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:${objects}>>")
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(${objects} PRIVATE ${ARGN})
endfunction()
