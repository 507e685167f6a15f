# The program's version, written once in the file VERSION at the top of the
# tree: Tarnwell.exe's version resource and manifest, the zips' names and the
# tests that check them all read it from here.
set(TARNWELL_VERSION_FILE ${PROJECT_SOURCE_DIR}/VERSION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARNWELL_VERSION_FILE})
file(STRINGS ${TARNWELL_VERSION_FILE} TARNWELL_VERSION LIMIT_COUNT 1)
string(STRIP "${TARNWELL_VERSION}" TARNWELL_VERSION)
if(NOT TARNWELL_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "VERSION holds '${TARNWELL_VERSION}'; expected three numbers such as 1.0.0")
endif()
# A version resource holds four 16-bit numbers; the fourth stays 0.
set(TARNWELL_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TARNWELL_VERSION_MINOR ${CMAKE_MATCH_2})
set(TARNWELL_VERSION_PATCH ${CMAKE_MATCH_3})
foreach(part MAJOR MINOR PATCH)
    if(TARNWELL_VERSION_${part} GREATER 65535)
        message(FATAL_ERROR "VERSION '${TARNWELL_VERSION}': each number must fit a version resource (at most 65535)")
    endif()
endforeach()

set(TARNWELL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/TarnwellVersion.h.in ${TARNWELL_GENERATED_DIR}/TarnwellVersion.h @ONLY)
