# The Debian package: `cpack -G DEB` in a configured and built tree makes
# lumora_<version>_<arch>.deb with everything `cmake --install` puts under /usr, stripped,
# its dependencies found by dpkg-shlibdeps, and the licence as a Debian copyright file.
if(WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "the Lumora metaballs authors")
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <maintainers@lumora.invalid>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time metaball surface and its OpenGL framework")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Four metaballs, spherical field sources whose summed field forms one blobby
surface rebuilt every frame with marching cubes, in an OpenGL window on X11 or
Wayland (metaball-scene); the tools metaball-mesh (the surface as OBJ, PLY or
STL), lumora-bmp, lumora-buttons and lumora-demo; and the Lumora framework the
programs are written with, as static libraries with their headers, a CMake
package and a pkg-config file.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

# The licence, as Debian's machine-readable copyright file: its text after the copyright line,
# each line indented, blank lines written ".".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(SUBLIST license_lines 4 -1 license_lines)
set(paragraph_lines)
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    set(line ".")
  endif()
  list(APPEND paragraph_lines " ${line}")
endforeach()
list(JOIN paragraph_lines "\n" LUMORA_LICENSE_PARAGRAPHS)
set(debian ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${debian}/copyright @ONLY)

# A package of its own version (no Debian revision) carries its changelog as changelog.gz.
execute_process(COMMAND date -u -d "${LUMORA_RELEASE_DATE}" "+%a, %d %b %Y 00:00:00 +0000"
                OUTPUT_VARIABLE LUMORA_RELEASE_DAY OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian}/changelog @ONLY)
execute_process(COMMAND gzip -9nkf ${debian}/changelog)

install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)

include(CPack)
