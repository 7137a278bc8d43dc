# The Debian packages: `cpack -G DEB` in a configured and built tree makes, from the two
# install components (LumoraInstall.cmake), lumora_<version>_<arch>.deb (the programs, their
# data, the documentation, the desktop entry and icons; dependencies found by dpkg-shlibdeps)
# and lumora-dev_<version>_<arch>.deb (libraries, headers, CMake package, lumora.pc; it needs
# the -dev packages of the libraries those name), everything under /usr and stripped, each with
# the licence as its Debian copyright file.
if(WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "the Lumora metaballs authors")
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <maintainers@lumora.invalid>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")
# Each package's description: its first line is the synopsis.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lumora dev)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_LUMORA_PACKAGE_NAME lumora)
set(CPACK_DEBIAN_LUMORA_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_LUMORA_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_LUMORA_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_LUMORA_DESCRIPTION
    "real-time metaball surface in an OpenGL window
Four metaballs, spherical field sources whose summed field forms one blobby
surface rebuilt every frame with marching cubes, in an OpenGL window on X11 or
Wayland (metaball-scene), and the tools metaball-mesh (the surface as OBJ, PLY
or STL), lumora-bmp, lumora-buttons and lumora-demo.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME lumora-dev)
set(CPACK_DEBIAN_DEV_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(dev_depends libgl-dev libglu1-mesa-dev libx11-dev libxext-dev libxcursor-dev libxrandr-dev
    libxrender-dev libpixman-1-dev libfontconfig-dev libfreetype-dev)
if(LUMORA_WAYLAND)
  list(APPEND dev_depends libwayland-dev libegl-dev libxkbcommon-dev libdecor-0-dev)
endif()
list(JOIN dev_depends ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "OpenGL window framework and metaball surface engine (development files)
The Lumora framework the metaball scene is written with: the OpenGL window and
context, input, view, lights, text lists, bitmaps and image buttons, and the
metaball surface engine, as static libraries with their headers, a CMake
package (find_package(Lumora)) and a pkg-config file (lumora).")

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
install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora-dev
        COMPONENT dev)

include(CPack)
