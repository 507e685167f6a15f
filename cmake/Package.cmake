# The download for Windows users: one zip per package, named with the package
# and the version, holding the program, its hook library, the skins and a short
# text for the user. scripts/build copies the zip and its unpacked folder to dist/.
set(TARNWELL_PACKAGE_NAME Tarnwell-${TARNWELL_VERSION}-${TARNWELL_TARGET})
set(TARNWELL_PACKAGE_ROOT ${CMAKE_BINARY_DIR}/package)
set(TARNWELL_PACKAGE_DIR ${TARNWELL_PACKAGE_ROOT}/${TARNWELL_PACKAGE_NAME})
set(TARNWELL_PACKAGE_ZIP ${TARNWELL_PACKAGE_ROOT}/${TARNWELL_PACKAGE_NAME}.zip)
# The 64-bit package also carries the 32-bit helper and its hook library.
set(TARNWELL_PACKAGE_PROGRAMS $<TARGET_FILE:Tarnwell> $<TARGET_FILE:tarnwell>)
set(TARNWELL_PACKAGE_ENTRIES Tarnwell.exe tarnwell.dll)
set(TARNWELL_PACKAGE_DEPENDS Tarnwell tarnwell)
if(TARNWELL_TARGET STREQUAL "win64")
    list(APPEND TARNWELL_PACKAGE_PROGRAMS ${TARNWELL_BIN}/tarnwell32.exe ${TARNWELL_BIN}/tarnwell32.dll)
    list(APPEND TARNWELL_PACKAGE_ENTRIES tarnwell32.exe tarnwell32.dll)
    list(APPEND TARNWELL_PACKAGE_DEPENDS helper32)
    set(TARNWELL_PACKAGE_FILES ${TARNWELL_BIN}/tarnwell32.exe ${TARNWELL_BIN}/tarnwell32.dll)
endif()

# The folder listing of the text names the helper's files in the package that
# has them, with the text's CRLF line ends written out (the conversion below
# leaves substituted text as it is).
set(TARNWELL_PACKAGE_HELPER_LINES "")
if(TARNWELL_TARGET STREQUAL "win64")
    set(TARNWELL_PACKAGE_HELPER_LINES
        "    tarnwell32.exe its helper for 32-bit programs, and\r\n    tarnwell32.dll the helper's hook library; keep both next to Tarnwell.exe\r\n")
endif()

# Plain text for Windows users: CRLF line ends whatever the checkout has, as
# Notepad before Windows 10 shows a file with bare LFs on one line.
configure_file(${PROJECT_SOURCE_DIR}/package/README.txt.in ${TARNWELL_PACKAGE_ROOT}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
# The settings file, all comments: nothing changes until a user writes a line.
configure_file(${PROJECT_SOURCE_DIR}/package/Tarnwell.ini.in ${TARNWELL_PACKAGE_ROOT}/Tarnwell.ini
               @ONLY NEWLINE_STYLE CRLF)
# The same file where the settings test reads it (not beside the programs,
# where Tarnwell.exe would take it for its own).
configure_file(${PROJECT_SOURCE_DIR}/package/Tarnwell.ini.in ${TARNWELL_BIN}/shipped/Tarnwell.ini
               @ONLY NEWLINE_STYLE CRLF)

# The folder is made afresh each time, so that nothing stale is zipped; the
# zip is written by CMake itself, as a machine with nothing installed has no
# zip program.
add_custom_command(
    OUTPUT ${TARNWELL_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARNWELL_PACKAGE_DIR} ${TARNWELL_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWELL_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${TARNWELL_PACKAGE_PROGRAMS}
            ${TARNWELL_PACKAGE_ROOT}/README.txt ${TARNWELL_PACKAGE_ROOT}/Tarnwell.ini ${TARNWELL_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TARNWELL_ART_DIR}/LIB ${TARNWELL_PACKAGE_DIR}/LIB
    COMMAND ${CMAKE_COMMAND} -E chdir ${TARNWELL_PACKAGE_DIR}
            ${CMAKE_COMMAND} -E tar cf ${TARNWELL_PACKAGE_ZIP} --format=zip
            README.txt Tarnwell.ini ${TARNWELL_PACKAGE_ENTRIES} LIB
    DEPENDS ${TARNWELL_PACKAGE_DEPENDS} ${TARNWELL_PACKAGE_FILES} ${TARNWELL_PACKAGE_ROOT}/README.txt ${TARNWELL_PACKAGE_ROOT}/Tarnwell.ini
            ${TARNWELL_ART_DIR}/stamp
    COMMENT "Packing ${TARNWELL_PACKAGE_NAME}.zip")
add_custom_target(package_zip ALL DEPENDS ${TARNWELL_PACKAGE_ZIP})

# The zip holds exactly what it should, unpacks to a folder that runs, and
# the picture of it running is clean.
add_test(NAME ${TARNWELL_TARGET}.package
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/check-package.sh ${TARNWELL_TARGET} ${TARNWELL_BIN}
            ${TARNWELL_PACKAGE_ZIP} ${TARNWELL_VERSION}
    WORKING_DIRECTORY ${TARNWELL_BIN})
set_tests_properties(${TARNWELL_TARGET}.package PROPERTIES TIMEOUT ${TARNWELL_TEST_TIMEOUT})
