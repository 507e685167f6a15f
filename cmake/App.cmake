# Tarnwell.exe: start-up, the control window, the governor and the shutdown
# dialog, linked with the frame code.
file(GLOB TARNWELL_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
# The platform-free part is in the core library already.
foreach(core ${TARNWELL_CORE_SOURCES})
    list(REMOVE_ITEM TARNWELL_APP_SOURCES ${PROJECT_SOURCE_DIR}/${core})
endforeach()

# The manifest names the program's version too.
configure_file(${PROJECT_SOURCE_DIR}/app/Tarnwell.manifest.in ${TARNWELL_GENERATED_DIR}/Tarnwell.manifest @ONLY)
set(TARNWELL_RC ${PROJECT_SOURCE_DIR}/app/Tarnwell.rc)
# windres finds the icon, the picture, the manifest and the version numbers
# through its include path.
set_source_files_properties(${TARNWELL_RC} PROPERTIES
    INCLUDE_DIRECTORIES "${TARNWELL_GENERATED_DIR};${TARNWELL_ART_DIR}"
    OBJECT_DEPENDS "${TARNWELL_ART_DIR}/Tarnwell.ico;${TARNWELL_ART_DIR}/background.bmp;${TARNWELL_GENERATED_DIR}/Tarnwell.manifest;${TARNWELL_GENERATED_DIR}/TarnwellVersion.h")

add_executable(Tarnwell WIN32 ${TARNWELL_APP_SOURCES} ${TARNWELL_RC})
set_target_properties(Tarnwell PROPERTIES OUTPUT_NAME Tarnwell)
target_link_libraries(Tarnwell PRIVATE tarnwell_tracking tarnwell_glass psapi comctl32 shell32)
