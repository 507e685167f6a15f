# Cross build of the two deliverables and the test programs that run under Wine.
enable_testing()

if(NOT TARNWELL_ART_DIR)
    message(FATAL_ERROR "TARNWELL_ART_DIR: the folder the skin generator wrote (scripts/build passes it)")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/Version.cmake)

add_compile_definitions(_WIN32_WINNT=0x0501 WINVER=0x0501 PSAPI_VERSION=1 NOMINMAX STRICT)
add_compile_options(-Wall -Wextra -g)
# Static C++ runtime: only system DLLs are imported.
add_link_options(-static -static-libgcc -static-libstdc++)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Windows XP SP3 is the oldest system the 32-bit build runs on.
    add_link_options(-Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,1
                     -Wl,--major-os-version,5 -Wl,--minor-os-version,1 -Wl,--large-address-aware)
endif()
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
endif()

set(TARNWELL_BIN ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TARNWELL_BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TARNWELL_BIN})

add_library(tarnwell_core_win STATIC ${TARNWELL_CORE_SOURCES})
target_include_directories(tarnwell_core_win PUBLIC ${PROJECT_SOURCE_DIR})

# --- tarnwell.dll ------------------------------------------------------------
add_library(tarnwell SHARED hook/HookLibrary.cpp hook/HookVersion.rc)
set_target_properties(tarnwell PROPERTIES PREFIX "" OUTPUT_NAME tarnwell)
target_link_libraries(tarnwell PRIVATE tarnwell_core_win)
# Exports by their plain names: no @0 of __stdcall on 32-bit.
target_link_options(tarnwell PRIVATE -Wl,--kill-at)

# --- tarnwell32.exe and tarnwell32.dll (64-bit package only) -----------------
# The 32-bit helper and its hook library, built by the 32-bit toolchain into
# the same folder as the programs they serve.
if(TARNWELL_TARGET STREQUAL "win64")
    include(ExternalProject)
    ExternalProject_Add(helper32
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/Helper32
        BINARY_DIR ${CMAKE_BINARY_DIR}/helper32
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-win32.cmake
                   -DCMAKE_BUILD_TYPE=Release -DTARNWELL_HELPER_OUTPUT=${TARNWELL_BIN}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${TARNWELL_BIN}/tarnwell32.exe ${TARNWELL_BIN}/tarnwell32.dll)
endif()

# --- Tarnwell.exe ------------------------------------------------------------
include(${PROJECT_SOURCE_DIR}/cmake/Program.cmake)

# The skins beside the programs: the program reads LIB\ under its working directory.
add_custom_target(skin_files ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TARNWELL_ART_DIR}/LIB ${TARNWELL_BIN}/LIB)

# --- tests -------------------------------------------------------------------
# doctest is header-only; copied into the build so that the cross compiler
# never searches the host's /usr/include.
configure_file(/usr/include/doctest/doctest.h ${CMAKE_BINARY_DIR}/doctest-include/doctest/doctest.h COPYONLY)
add_library(wintest_support STATIC tests/win/support/TestMain.cpp tests/win/support/WinTestSupport.cpp
            tests/win/support/StandInControl.cpp tests/win/support/FramePlaces.cpp tests/win/support/RealProgram.cpp
            tests/win/support/TargetWindow.cpp tests/win/support/Notepads.cpp tests/win/support/PaintedWindow.cpp)
target_include_directories(wintest_support PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/doctest-include
                           ${TARNWELL_GENERATED_DIR})
target_compile_definitions(wintest_support PUBLIC DOCTEST_CONFIG_NO_MULTITHREADING DOCTEST_CONFIG_NO_POSIX_SIGNALS)
target_link_libraries(wintest_support PUBLIC tarnwell_core_win psapi gdi32 user32 version shell32 comctl32)

# Helper programs that tests start as other processes.
file(GLOB WIN_TEST_PROGRAMS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/programs/*.cpp)
foreach(src ${WIN_TEST_PROGRAMS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} WIN32 ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE tarnwell_core_win psapi gdi32 user32)
endforeach()

# Ceilings, not expectations: the 32-bit package runs under user-mode
# emulation where the kernel cannot run 32-bit programs, about 3.5 times slower.
if(TARNWELL_TARGET STREQUAL "win32")
    set(TARNWELL_TEST_TIMEOUT 600)
else()
    set(TARNWELL_TEST_TIMEOUT 300)
endif()

file(GLOB WIN_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*_test.cpp)
foreach(src ${WIN_TESTS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE wintest_support ${TARNWELL_TEST_LIBS})
    add_test(NAME ${TARNWELL_TARGET}.${name} COMMAND ${name} WORKING_DIRECTORY ${TARNWELL_BIN})
    set_tests_properties(${TARNWELL_TARGET}.${name} PROPERTIES TIMEOUT ${TARNWELL_TEST_TIMEOUT})
endforeach()

# Wine's own programs start slowly under emulation (regedit reads the registry
# for most of a minute first).
set_tests_properties(${TARNWELL_TARGET}.framed_programs_test PROPERTIES TIMEOUT 1200)

# Tests written as shell scripts: they drive the real pointer with xdotool on
# the harness's display and read window state through a probe program.
# Called as: <script> TARGET BINDIR
file(GLOB WIN_SCRIPT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/scripts/*_test.sh)
foreach(script ${WIN_SCRIPT_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${TARNWELL_TARGET}.${name} COMMAND bash ${script} ${TARNWELL_TARGET} ${TARNWELL_BIN}
             WORKING_DIRECTORY ${TARNWELL_BIN})
    set_tests_properties(${TARNWELL_TARGET}.${name} PROPERTIES TIMEOUT ${TARNWELL_TEST_TIMEOUT})
endforeach()

# The zips for Windows users, and their test.
include(${PROJECT_SOURCE_DIR}/cmake/Package.cmake)

# Under Wine the hook of a killed or crashed program stays in force as long as
# the Wine server runs and reports every event a second time to any program
# started after it: the one test that kills and crashes the program runs after
# all the others.
get_property(TARNWELL_ALL_TESTS DIRECTORY PROPERTY TESTS)
set(TARNWELL_KILLING_TEST ${TARNWELL_TARGET}.reliability_killed_program_test)
list(REMOVE_ITEM TARNWELL_ALL_TESTS ${TARNWELL_KILLING_TEST})
set_tests_properties(${TARNWELL_KILLING_TEST} PROPERTIES DEPENDS "${TARNWELL_ALL_TESTS}")

# Holds a framed window on the screen for scripts/screenshot; not a test.
add_executable(showcase tests/win/showcase.cpp)
target_link_libraries(showcase PRIVATE wintest_support ${TARNWELL_TEST_LIBS})

# The built files themselves: imports that Windows XP has, plain export names,
# the version resource.
add_test(NAME ${TARNWELL_TARGET}.binaries
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/check-binaries.sh ${CMAKE_OBJDUMP} ${TARNWELL_TARGET} ${TARNWELL_BIN}
            ${PROJECT_SOURCE_DIR}/tests/xp-imports.txt)

# Benchmarks that run under Wine (bench/run-all.sh runs them; not tests). Each
# bench/win/*_bench.cpp is a console program; the pass-through hook library and
# the stand-in control window are what the hook benchmark compares with.
file(GLOB WIN_BENCHES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/win/*_bench.cpp)
foreach(src ${WIN_BENCHES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE wintest_support ${TARNWELL_TEST_LIBS})
endforeach()
add_library(passthrough_hook SHARED bench/win/PassThroughHook.cpp)
set_target_properties(passthrough_hook PROPERTIES PREFIX "")
target_link_options(passthrough_hook PRIVATE -Wl,--kill-at)
add_executable(bench_control WIN32 bench/win/BenchControl.cpp)
target_include_directories(bench_control PRIVATE ${PROJECT_SOURCE_DIR})
