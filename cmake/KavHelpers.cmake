# Shared build rules for the project's modules.

include(KavBuildSpeed)

function(kav_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KAV_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# While a module is being written its CMakeLists.txt may name files that do not exist yet. Outside CI
# such files are left out with a warning, so that one
# unfinished module does not stop everyone else's configure; in CI a missing file is an error.
function(kav_existing_sources out_var out_missing)
    set(existing)
    set(missing)
    foreach(src IN LISTS ARGN)
        if(IS_ABSOLUTE ${src})
            set(path ${src})
        else()
            set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(EXISTS ${path} OR KAV_WARNINGS_AS_ERRORS)
            list(APPEND existing ${src})
        else()
            list(APPEND missing ${src})
        endif()
    endforeach()
    set(${out_var} ${existing} PARENT_SCOPE)
    set(${out_missing} ${missing} PARENT_SCOPE)
endfunction()

# kav_add_library(name [SHARED] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PCH ...]
#                 [UNITY_APART ...])
# The module's folder is the include root: code includes "platform/win/ini_file.h" and so on. The
# files are compiled a few at a time as one translation unit (cmake/KavBuildSpeed.cmake); those named
# in UNITY_APART are compiled on their own: a file-local name they share with another file of the
# library, or compile options of their own.
function(kav_add_library name)
    cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PCH;UNITY_APART" ${ARGN})
    kav_existing_sources(ARG_SOURCES missing ${ARG_SOURCES})
    if(missing)
        message(WARNING "${name}: leaving out missing files ${missing}")
    endif()
    set(together ${ARG_SOURCES})
    if(ARG_UNITY_APART)
        list(REMOVE_ITEM together ${ARG_UNITY_APART})
    endif()
    kav_unity_sources(${name} ${KAV_UNITY_LIBRARIES} ${KAV_UNITY_LIBRARY_BATCH_SIZE} together ${together})
    set(ARG_SOURCES ${together} ${ARG_UNITY_APART})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    else()
        kav_use_shared_pch(${name} library)
    endif()
    kav_set_warnings(${name})
endfunction()

# kav_add_area_kind(name ELEMENTS ... [ELEMENT_LIBS ...] [CONTROLLERS ... CONTROLLER_LIBS ...]
#                   [FRAMES ... FRAME_LIBS ...])
# An area kind of player/kinds: the files of each layer it joins become a library of their own
# (kav_kinds_NAME_elements, _controllers, _frames), so that code that needs only the kinds' elements
# links the model alone. The program's table of kinds (player/mainwindow/kinds) links every kind
# declared so; player/kinds is configured before it.
function(kav_add_area_kind name)
    cmake_parse_arguments(ARG "" "" "ELEMENTS;ELEMENT_LIBS;CONTROLLERS;CONTROLLER_LIBS;FRAMES;FRAME_LIBS" ${ARGN})
    set(prefix kav_kinds_${name})
    kav_add_library(${prefix}_elements SOURCES ${ARG_ELEMENTS} PUBLIC_LIBS kav_model_core
                    PRIVATE_LIBS ${ARG_ELEMENT_LIBS})
    set_property(GLOBAL APPEND PROPERTY KAV_AREA_KIND_ELEMENT_LIBS ${prefix}_elements)
    if(ARG_CONTROLLERS)
        kav_add_library(${prefix}_controllers SOURCES ${ARG_CONTROLLERS} PUBLIC_LIBS kav_controllers_contract
                        PRIVATE_LIBS ${ARG_CONTROLLER_LIBS})
        set_property(GLOBAL APPEND PROPERTY KAV_AREA_KIND_CONTROLLER_LIBS ${prefix}_controllers)
    endif()
    if(ARG_FRAMES)
        kav_add_library(${prefix}_frames SOURCES ${ARG_FRAMES} PUBLIC_LIBS kav_kinds_registry
                        PRIVATE_LIBS ${ARG_FRAME_LIBS})
        set_property(GLOBAL APPEND PROPERTY KAV_AREA_KIND_FRAME_LIBS ${prefix}_frames)
    endif()
endfunction()

# kav_add_test(name SOURCES ... [LIBS ...] [LABELS unit|integration|gui|slow ...] [GUI] [TIMEOUT s]
#              [UNITY_APART ...])
# GUI tests get a QApplication on the offscreen platform; the others a QCoreApplication. The files are
# compiled a few at a time as one translation unit (cmake/KavBuildSpeed.cmake); those named in
# UNITY_APART are compiled on their own: a file-local name, fixture or macro they share with another
# file of the program.
function(kav_add_test name)
    if(NOT KAV_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS;UNITY_APART" ${ARGN})
    kav_existing_sources(ARG_SOURCES missing ${ARG_SOURCES})
    if(missing)
        message(WARNING "${name}: leaving out missing files ${missing}")
        if(NOT ARG_SOURCES)
            set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp)
            file(WRITE ${placeholder} "// Stands in while the test's files are being written.\n")
            set(ARG_SOURCES ${placeholder})
        endif()
    endif()
    set(together ${ARG_SOURCES})
    if(ARG_UNITY_APART)
        list(REMOVE_ITEM together ${ARG_UNITY_APART})
    endif()
    if(KAV_UNITY_TESTS STREQUAL "ALL")
        set(unity ON)
    else()
        set(unity OFF)
    endif()
    kav_unity_sources(${name} ${unity} ${KAV_UNITY_BATCH_SIZE} together ${together})
    set(ARG_SOURCES ${together} ${ARG_UNITY_APART})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kav_use_shared_pch(${name} test)
    kav_test_optimization(${name})
    if(ARG_GUI)
        set(test_main kav_test_main_gui)
    else()
        set(test_main kav_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${test_main} GTest::gtest GTest::gmock)
    kav_set_warnings(${name})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # The discovered tests' properties pass through several lists on their way into the test file,
    # which splits a list value into separate arguments; set the list-valued ones afterwards instead,
    # from a file CTest includes after the discovery's own.
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${properties_file}
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "    LABELS \"${ARG_LABELS}\"\n"
        "    ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# kav_test_reads_catalogs(name catalogues...): a test program that reads texts in other languages; the
# catalogues' targets (kavrinova_catalogues, tunora_catalogues) are built first, and KAV_LOCALE_DIR names
# the folder they are built into.
function(kav_test_reads_catalogs name)
    if(NOT KAV_BUILD_TESTS OR NOT TARGET ${name})
        return()
    endif()
    add_dependencies(${name} ${ARGN})
    target_compile_definitions(${name} PRIVATE KAV_LOCALE_DIR="${PROJECT_BINARY_DIR}/player/app/locale")
endfunction()

# kav_add_x11_test(name): a GUI test program once more on a real (virtual) X server, when xvfb-run is
# installed.
function(kav_add_x11_test name)
    find_program(KAV_XVFB_RUN xvfb-run)
    if(NOT KAV_XVFB_RUN OR NOT KAV_BUILD_TESTS OR NOT TARGET ${name})
        return()
    endif()
    add_test(NAME ${name}_x11
             COMMAND ${KAV_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_x11 PROPERTIES LABELS gui TIMEOUT 120
                         ENVIRONMENT "QT_QPA_PLATFORM=xcb;SDL_AUDIODRIVER=dummy")
endfunction()

# kav_add_benchmark(name SOURCES ... [LIBS ...]): built in CI, run by hand.
function(kav_add_benchmark name)
    if(NOT KAV_BUILD_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    kav_set_warnings(${name})
endfunction()

# kav_add_resource_library(target NAME name FOLDER folder): a resource-only library
# lib/lib<name>.so beside the player, embedding every file under <folder>/<TYPE>/<NAME>. Loaded, it
# names the root of its files through the export kav_resource_root, which
# kav::win::LoadModuleResource reads.
function(kav_add_resource_library target)
    cmake_parse_arguments(ARG "" "NAME;FOLDER" "" ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
    set(root_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_root.cpp)
    file(CONFIGURE OUTPUT ${root_source} CONTENT
"// Generated: the root under which this library's resources are registered.
extern \"C\" __attribute__((visibility(\"default\"))) const char* kav_resource_root() {
    return \":/module/@ARG_NAME@\";
}
" @ONLY)
    add_library(${target} SHARED ${root_source})
    qt_add_resources(${target} "${ARG_NAME}_resources"
        PREFIX "/module/${ARG_NAME}"
        BASE ${ARG_FOLDER}
        FILES ${files})
    target_link_libraries(${target} PRIVATE Qt6::Core)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${ARG_NAME}
        NO_SONAME ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/player/app/lib
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kav_add_fuzz_target(name SOURCES ... [LIBS ...])
# A libFuzzer entry point over one reader of outside bytes, seeded from fuzz/corpus/<name>. Every build
# makes "kav_<name>_fuzz_replay", which feeds each seed to the entry point once, as the ordinary test
# "fuzz.<name>.corpus"; a build with KAV_BUILD_FUZZERS (the "fuzz" preset: clang with ASan and UBSan
# over the whole build) also makes the fuzzer "kav_<name>_fuzz", listed in fuzz-targets.txt of the
# build folder for scripts/fuzz.
function(kav_add_fuzz_target name)
    if(NOT KAV_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set(replay kav_${name}_fuzz_replay)
    add_executable(${replay} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_include_directories(${replay} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${replay} PRIVATE ${ARG_LIBS})
    kav_set_warnings(${replay})
    add_test(NAME fuzz.${name}.corpus COMMAND ${replay} ${corpus})
    set_tests_properties(fuzz.${name}.corpus PROPERTIES LABELS unit TIMEOUT 120
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(KAV_BUILD_FUZZERS)
        set(fuzzer kav_${name}_fuzz)
        add_executable(${fuzzer} ${ARG_SOURCES})
        target_include_directories(${fuzzer} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${fuzzer} PRIVATE ${ARG_LIBS})
        target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
        kav_set_warnings(${fuzzer})
        add_dependencies(kav_fuzzers ${fuzzer})
        file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${CMAKE_CURRENT_BINARY_DIR}/${fuzzer} ${corpus}\n")
    endif()
endfunction()

# kav_add_player_library(target NAME name SOURCES ... [LIBS ...]): a library the player loads at
# start-up, built as lib/lib<name>.so beside the player. Only its C exports leave it: the code it
# links in from our static libraries stays private, and nothing may stay undefined.
function(kav_add_player_library target)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_library(${target} SHARED ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${ARG_NAME}
        NO_SONAME ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/player/app/lib
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    kav_set_warnings(${target})
endfunction()
