# Tarnwell.exe: start-up, the control window, the governor and the shutdown
# dialog, linked with the frame code.
file(GLOB TARNWELL_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
# The platform-free part is in the core library already.
foreach(core ${TARNWELL_CORE_SOURCES})
    list(REMOVE_ITEM TARNWELL_APP_SOURCES ${PROJECT_SOURCE_DIR}/${core})
endforeach()

set(TARNWELL_RC ${PROJECT_SOURCE_DIR}/app/Tarnwell.rc)
# windres finds the icon, the picture and the manifest through its include path.
set_source_files_properties(${TARNWELL_RC} PROPERTIES
    INCLUDE_DIRECTORIES "${TARNWELL_ART_DIR};${PROJECT_SOURCE_DIR}/app"
    OBJECT_DEPENDS "${TARNWELL_ART_DIR}/Tarnwell.ico;${TARNWELL_ART_DIR}/background.bmp;${PROJECT_SOURCE_DIR}/app/Tarnwell.manifest")

add_executable(Tarnwell WIN32 ${TARNWELL_APP_SOURCES} ${TARNWELL_RC})
set_target_properties(Tarnwell PROPERTIES OUTPUT_NAME Tarnwell)
target_link_libraries(Tarnwell PRIVATE tarnwell_tracking tarnwell_glass psapi comctl32 shell32)
