# What keeps a cold build short: test programs' files compiled without optimisation, line tables
# instead of full debug information, libraries and test programs compiled a few files to a translation
# unit, and ccache shared between clones. The numbers behind the choices are in the README
# ("Build time").

# Off by default: a precompiled header holds its build folder's paths, so ccache cannot share the test
# files compiled with it between clones, and a clean clone would compile every test file again. On for
# a one-off build without a compiler cache, where it saves about a fifth of the test files' time.
option(KAV_PRECOMPILED_HEADERS "Precompile the standard library, Qt and GoogleTest headers for the test programs" OFF)
option(KAV_PCH_LIBRARIES "Also give the libraries a shared precompiled header (about 5% less compile time for them)" OFF)
# ALL: every test program compiles its files a few at a time as one translation unit (a test file's
# time goes mostly to parsing GoogleTest, Qt and the standard library); OFF: each file on its own.
set(KAV_UNITY_TESTS "ALL" CACHE STRING "Unity test programs: ALL or OFF")
set(KAV_UNITY_BATCH_SIZE 8 CACHE STRING "Test files per unity translation unit")
# A build folder configured when only marked programs were unity builds (MARKED, four files a batch)
# takes the present defaults.
if(KAV_UNITY_TESTS STREQUAL "MARKED")
    set(KAV_UNITY_TESTS "ALL" CACHE STRING "Unity test programs: ALL or OFF" FORCE)
    if(KAV_UNITY_BATCH_SIZE EQUAL 4)
        set(KAV_UNITY_BATCH_SIZE 8 CACHE STRING "Test files per unity translation unit" FORCE)
    endif()
endif()
set_property(CACHE KAV_UNITY_TESTS PROPERTY STRINGS ALL OFF)
if(NOT KAV_UNITY_TESTS MATCHES "^(ALL|OFF)$")
    message(FATAL_ERROR "KAV_UNITY_TESTS is ALL or OFF, not '${KAV_UNITY_TESTS}'")
endif()
# Libraries compile their files a few at a time as one translation unit: most of a file's compile time
# goes to the headers it includes, and files of one library include much the same ones.
option(KAV_UNITY_LIBRARIES "Compile the libraries' files a few at a time as one translation unit" ON)
set(KAV_UNITY_LIBRARY_BATCH_SIZE 8 CACHE STRING "Library files per unity translation unit")

# Line tables are what backtraces, sanitizer reports and profilers need; full debug information (types
# and variables for a debugger) makes every object several times larger and costs a fifth of a
# library file's compile time and most of a link. Empty keeps the build type's level (-g); -g for a
# debugging session.
set(KAV_DEBUG_INFO "-g1" CACHE STRING "Debug information level for every file (empty: the build type's)")
if(KAV_DEBUG_INFO AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    add_compile_options(${KAV_DEBUG_INFO})
endif()

# Test programs' own files are compiled without optimisation: the code under test lives in the
# libraries, which keep the build type's flags, and a test file's compile time is mostly spent
# optimising GoogleTest's expanded macros (about a quarter of it). Empty keeps the build type's flags.
set(KAV_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation flag for the test programs' own files")

function(kav_test_optimization target)
    if(KAV_TEST_OPTIMIZATION)
        target_compile_options(${target} PRIVATE ${KAV_TEST_OPTIMIZATION})
    endif()
endfunction()

# --- ccache ---------------------------------------------------------------------------------------
# A precompiled header is a cache input like any other; ccache only hashes it when allowed to ignore
# __DATE__/__TIME__ and the macros the header defines. The sloppiness already configured is kept.
function(kav_setup_ccache)
    find_program(CCACHE_PROGRAM ccache)
    if(NOT CCACHE_PROGRAM)
        return()
    endif()
    set(launcher ${CCACHE_PROGRAM})
    if(KAV_PRECOMPILED_HEADERS)
        execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness
                        OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(DEFINED ENV{CCACHE_SLOPPINESS})
            set(sloppiness "$ENV{CCACHE_SLOPPINESS}")
        endif()
        string(REPLACE "," ";" sloppiness "${sloppiness}")
        list(APPEND sloppiness pch_defines time_macros)
        list(REMOVE_DUPLICATES sloppiness)
        list(JOIN sloppiness "," sloppiness)
        set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness} ${CCACHE_PROGRAM})
    endif()
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
endfunction()

# --- precompiled headers --------------------------------------------------------------------------
# Only headers most translation units of a kind include anyway: loading a precompiled header costs
# about a third of parsing its headers, so a header few files use would make the others slower.
set(KAV_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstring>
    <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <span>
    <sstream> <stdexcept> <string> <string_view> <system_error> <thread> <utility> <vector>)
set(KAV_PCH_QT_CORE
    <QByteArray> <QBuffer> <QCoreApplication> <QDateTime> <QFile> <QObject> <QPoint> <QRect> <QSize>
    <QString> <QStringList> <QTimer>)
set(KAV_PCH_QT_GUI <QColor> <QFont> <QGuiApplication> <QImage> <QPainter>)
set(KAV_PCH_QT_WIDGETS
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QHBoxLayout> <QLabel> <QLineEdit>
    <QPushButton> <QSpinBox> <QStackedWidget> <QToolButton> <QVBoxLayout> <QWidget>)
set(KAV_PCH_TEST <gtest/gtest.h>)

# kav_use_shared_pch(target library|test): the target takes the shared precompiled header of its
# kind, chosen when every target is known (kav_apply_shared_pch at the end of the top CMakeLists).
function(kav_use_shared_pch target kind)
    if(kind STREQUAL "library" AND NOT KAV_PCH_LIBRARIES)
        return()
    endif()
    if(KAV_PRECOMPILED_HEADERS)
        set_property(GLOBAL APPEND PROPERTY KAV_SHARED_PCH_USERS "${target}:${kind}")
    endif()
endfunction()

# The Qt level of a target: the highest of Core, Gui and Widgets among everything it links, directly
# or through other targets; empty without Qt.
function(kav_qt_level target out_var)
    # The Qt macros a target compiles with come from what it links directly and from the public
    # (interface) links of those, transitively; a dependency's private links, and the link-only
    # entries a static library lists, give nothing to compile with.
    set(seen)
    set(queue)
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
        list(APPEND queue ${direct})
    endif()
    while(queue)
        list(POP_FRONT queue item)
        if(item MATCHES "^\\$<" OR item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND queue ${aliased})
            continue()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND queue ${interface})
        endif()
    endwhile()
    set(level "")
    foreach(module Core Gui Widgets)
        if(Qt6::${module} IN_LIST seen)
            string(TOLOWER ${module} level)
        endif()
    endforeach()
    set(${out_var} ${level} PARENT_SCOPE)
endfunction()

# The donor of one kind and Qt level: an object library that precompiles the header and links exactly
# what its users link at least, so that its macros (QT_*_LIB, QT_NO_DEBUG, GTEST_HAS_PTHREAD) are
# defined the same way in every user, as GCC requires of a precompiled header.
function(kav_shared_pch_donor kind level out_var)
    set(donor kav_pch_${kind}_${level})
    if(NOT TARGET ${donor})
        set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
        if(NOT EXISTS ${source})
            file(WRITE ${source} "// Carries the shared precompiled header; compiles to nothing.\n")
        endif()
        add_library(${donor} OBJECT ${source})
        set(headers ${KAV_PCH_STD} ${KAV_PCH_QT_CORE})
        set(libs Qt6::Core)
        if(level STREQUAL "gui" OR level STREQUAL "widgets")
            list(APPEND headers ${KAV_PCH_QT_GUI})
            list(APPEND libs Qt6::Gui)
        endif()
        if(level STREQUAL "widgets")
            list(APPEND headers ${KAV_PCH_QT_WIDGETS})
            list(APPEND libs Qt6::Widgets)
        endif()
        if(kind STREQUAL "test")
            list(APPEND headers ${KAV_PCH_TEST})
            list(APPEND libs GTest::gtest)
        endif()
        target_link_libraries(${donor} PRIVATE ${libs})
        target_precompile_headers(${donor} PRIVATE ${headers})
        kav_set_warnings(${donor})
        if(kind STREQUAL "test")
            kav_test_optimization(${donor})
        endif()
    endif()
    set(${out_var} ${donor} PARENT_SCOPE)
endfunction()

function(kav_apply_shared_pch)
    get_property(users GLOBAL PROPERTY KAV_SHARED_PCH_USERS)
    foreach(user IN LISTS users)
        string(REPLACE ":" ";" user "${user}")
        list(GET user 0 target)
        list(GET user 1 kind)
        kav_qt_level(${target} level)
        if(level)
            kav_shared_pch_donor(${kind} ${level} donor)
            target_precompile_headers(${target} REUSE_FROM ${donor})
            # The header is C++; a C file of the target compiles without it.
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources INCLUDE REGEX "\\.c$")
            if(sources)
                set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
                                            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
            # ccache hashes the precompiled header only when the preprocessor names it.
            if(CMAKE_CXX_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
                target_compile_options(${target} PRIVATE -fpch-preprocess)
            endif()
        endif()
    endforeach()
endfunction()

# --- unity translation units ----------------------------------------------------------------------
# kav_unity_sources(target enabled batch_size out_var sources...): when enabled, the target's .cpp files
# in batches of batch_size, each batch one generated file that includes them by their path from the
# source root. Relative includes keep the generated files the same in every clone, so ccache shares
# them as it shares the rest. The files themselves stay in the target, not compiled, for IDEs.
# Files of one batch share a translation unit: their file-local names (anonymous namespaces, static
# functions, macros) must differ. HEADER_FILE_ONLY is a property of the file in its folder, not of one
# target: a file that another target of the folder compiles as well must stay out of the batches.
function(kav_unity_sources target enabled batch_size out_var)
    set(sources ${ARGN})
    if(NOT enabled)
        set(${out_var} ${sources} PARENT_SCOPE)
        return()
    endif()
    set(cpp_files)
    set(others)
    foreach(src IN LISTS sources)
        if(src MATCHES "\\.cpp$")
            list(APPEND cpp_files ${src})
        else()
            list(APPEND others ${src})
        endif()
    endforeach()
    list(LENGTH cpp_files count)
    if(count LESS 2)
        set(${out_var} ${sources} PARENT_SCOPE)
        return()
    endif()
    set(result ${others})
    set(batch 0)
    set(content "")
    set(in_batch 0)
    foreach(src IN LISTS cpp_files)
        get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        if(relative MATCHES "^\\.\\./")
            set(relative ${path})
        endif()
        string(APPEND content "#include \"${relative}\"\n")
        set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
        list(APPEND result ${src})
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL batch_size)
            kav_write_unity_file(${target} ${batch} "${content}" unity_file)
            list(APPEND result ${unity_file})
            math(EXPR batch "${batch} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        kav_write_unity_file(${target} ${batch} "${content}" unity_file)
        list(APPEND result ${unity_file})
    endif()
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Written only when its text changes, so that a configure run rebuilds nothing.
function(kav_write_unity_file target batch content out_var)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/batch_${batch}.cpp)
    set(text "// Generated: one translation unit of ${target}.\n${content}")
    set(old "")
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT "${old}" STREQUAL "${text}")
        file(WRITE ${file} "${text}")
    endif()
    set(${out_var} ${file} PARENT_SCOPE)
endfunction()
