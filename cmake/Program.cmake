# Our class-library layer, the frame code and the program.
add_library(tarnwell_ui STATIC ui/Exception.cpp ui/Graphics.cpp ui/Controls.cpp)
target_include_directories(tarnwell_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarnwell_ui PUBLIC tarnwell_core_win gdi32 user32 comctl32)

file(GLOB GLASS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/glass/*_win.cpp ${PROJECT_SOURCE_DIR}/tracking/*_win.cpp)
if(GLASS_SOURCES)
    add_library(tarnwell_glass STATIC ${GLASS_SOURCES})
    target_link_libraries(tarnwell_glass PUBLIC tarnwell_ui psapi shell32)
    set(TARNWELL_TEST_LIBS tarnwell_glass)
else()
    set(TARNWELL_TEST_LIBS tarnwell_ui)
endif()
include(${PROJECT_SOURCE_DIR}/cmake/App.cmake)
