# Our class-library layer, the frame code, the frame manager and the program.
# Each layer is a library of its own that links only the ones below it
# (tracking -> glass -> ui -> core).
add_library(tarnwell_ui STATIC ui/Exception.cpp ui/Graphics.cpp ui/Controls.cpp ui/Forms.cpp)
target_include_directories(tarnwell_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnwell_ui PUBLIC tarnwell_core_win gdi32 user32 comctl32)

file(GLOB GLASS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/glass/*_win.cpp)
# FrameHold.cpp includes no <windows.h> but serves only the frames.
add_library(tarnwell_glass STATIC ${GLASS_SOURCES} glass/FrameHold.cpp)
target_link_libraries(tarnwell_glass PUBLIC tarnwell_ui psapi shell32)

file(GLOB TRACKING_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tracking/*_win.cpp)
add_library(tarnwell_tracking STATIC ${TRACKING_SOURCES})
target_link_libraries(tarnwell_tracking PUBLIC tarnwell_glass)

# Each layer linked whole into a library of its own with only the layers
# below it: a call against the direction (from the frame code into the frame
# manager or the program, from the frame manager into the program) fails
# here, even where a program that links every layer would resolve it.
file(WRITE ${CMAKE_BINARY_DIR}/layer_check.cpp "")
foreach(layer tarnwell_glass tarnwell_tracking)
    add_library(${layer}_alone SHARED ${CMAKE_BINARY_DIR}/layer_check.cpp)
    target_link_libraries(${layer}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
    set_target_properties(${layer}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check
                          ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check)
endforeach()

set(TARNWELL_TEST_LIBS tarnwell_tracking)
include(${PROJECT_SOURCE_DIR}/cmake/App.cmake)
