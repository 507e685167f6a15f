# Native Linux build: the platform-free core under the sanitizers, its tests,
# the skin generator and the benchmarks.
enable_testing()

set(TARNWELL_SANITIZE "-fsanitize=address,undefined" "-fno-omit-frame-pointer" "-fno-sanitize-recover=all")
add_compile_options(-Wall -Wextra)

add_library(tarnwell_core STATIC ${TARNWELL_CORE_SOURCES})
target_include_directories(tarnwell_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tarnwell_core PRIVATE ${TARNWELL_SANITIZE})
target_link_options(tarnwell_core INTERFACE ${TARNWELL_SANITIZE})

# Same core without sanitizers, for measurements.
add_library(tarnwell_core_fast STATIC ${TARNWELL_CORE_SOURCES})
target_include_directories(tarnwell_core_fast PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tarnwell_core_fast PRIVATE -O2)

# Skin generator: writes the frame artwork, the background picture and the program icon.
file(GLOB SKINGEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/skingen/*.cpp)
add_executable(skingen ${SKINGEN_SOURCES})
target_link_libraries(skingen PRIVATE tarnwell_core_fast)
set(TARNWELL_ART_DIR ${CMAKE_BINARY_DIR}/art)
add_custom_command(
    OUTPUT ${TARNWELL_ART_DIR}/stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWELL_ART_DIR}
    COMMAND skingen ${TARNWELL_ART_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${TARNWELL_ART_DIR}/stamp
    DEPENDS skingen
    COMMENT "Generating skin artwork")
add_custom_target(artwork ALL DEPENDS ${TARNWELL_ART_DIR}/stamp)

file(GLOB NATIVE_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/*.cpp)
add_executable(native_tests ${NATIVE_TEST_SOURCES})
target_link_libraries(native_tests PRIVATE tarnwell_core)
target_compile_options(native_tests PRIVATE ${TARNWELL_SANITIZE})
target_compile_definitions(native_tests PRIVATE TARNWELL_ART_DIR="${TARNWELL_ART_DIR}"
                                                TARNWELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(native_tests artwork)
add_test(NAME native COMMAND native_tests)

find_package(benchmark REQUIRED)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
foreach(src ${BENCH_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -O2)
    target_link_libraries(${name} PRIVATE tarnwell_core_fast benchmark::benchmark)
endforeach()
