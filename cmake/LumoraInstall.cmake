# Installs the libraries and their headers as the CMake package "Lumora":
#   find_package(Lumora) gives Lumora::metaballs and Lumora::framework.
# Each library joins the package through lumora_add_library(... EXPORT ...) (LumoraLibrary.cmake).
# The programs install themselves into bin/ and their data into share/lumora/ (their own
# CMakeLists.txt); the documentation and the examples go into share/doc/lumora/.

# lumora_install_package() writes the package files; call it once, after every target exists.
function(lumora_install_package)
  include(CMakePackageConfigHelpers)
  install(EXPORT LumoraTargets
          NAMESPACE Lumora::
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LumoraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/LumoraConfig.cmake
                                INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/LumoraConfig.cmake ${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs ${PROJECT_SOURCE_DIR}/examples
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)
endfunction()
