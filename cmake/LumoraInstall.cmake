# Installs the libraries and their headers as the CMake package "Lumora":
#   find_package(Lumora) gives Lumora::metaballs and Lumora::framework.
# Each library joins the package through lumora_add_library(... EXPORT ...) (LumoraLibrary.cmake).
# The programs install themselves into bin/ and their data into share/lumora/ (their own
# CMakeLists.txt); the documentation and the examples go into share/doc/lumora/.

# The headers' folder: include/lumora/framework/..., include/lumora/platform/...
set(LUMORA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/lumora)

# Two install components, one Debian package each: "lumora" (what a user runs: the programs,
# their data, the documentation, the desktop entry), the default, and "dev" (what a developer
# builds against: the libraries, headers, CMake package and lumora.pc).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME lumora)

# lumora_install_package() writes the package files; call it once, after every target exists.
function(lumora_install_package)
  include(CMakePackageConfigHelpers)
  install(EXPORT LumoraTargets
          NAMESPACE Lumora::
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora
          COMPONENT dev)

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LumoraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/LumoraConfig.cmake
                                INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/LumoraConfig.cmake ${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora
          COMPONENT dev)

  if(EMSCRIPTEN)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/LumoraWebGL.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora
            COMPONENT dev)
  elseif(NOT WIN32)
    lumora_install_pkg_config()
  endif()

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs ${PROJECT_SOURCE_DIR}/examples
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)
endfunction()

# lumora.pc, for builds that use pkg-config: the same libraries as the CMake package, and the
# system libraries they need as its requirements (the libraries are static, so a program links
# those too).
function(lumora_install_pkg_config)
  set(requires gl glu glx x11 xext xcursor xrandr xrender pixman-1 fontconfig freetype2)
  if(LUMORA_WAYLAND)
    list(APPEND requires wayland-client wayland-egl wayland-cursor egl xkbcommon libdecor-0)
  endif()
  list(JOIN requires " " LUMORA_PC_REQUIRES)
  file(RELATIVE_PATH LUMORA_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" LUMORA_PC_TO_PREFIX "${LUMORA_PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lumora.pc.in ${PROJECT_BINARY_DIR}/lumora.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/lumora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endfunction()
