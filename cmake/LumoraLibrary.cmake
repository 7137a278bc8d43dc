# lumora_add_library(<target> [OBJECT] [EXPORT <name>]
#                    SOURCES <file>... [HEADERS <file>...]
#                    [PUBLIC <item>...] [PRIVATE <item>...])
#   A library of the project: static (or an object library with OBJECT, for code that must
#   always be linked in), compiled with the project's warnings, its code including headers from
#   the top folder ("framework/Lumora.h"); PUBLIC and PRIVATE go to target_link_libraries.
#   EXPORT makes it part of the installed package: the target Lumora::<name> (also an alias in
#   this build), the file liblumora-<name>.a ('_' written '-'), and HEADERS installed under
#   include/lumora/<this folder>/. The package's include folder is include/lumora, so installed
#   code includes them as the project does ("framework/Lumora.h"), the headers' own includes
#   resolve unchanged, and nothing lands in a folder of include/ that another package may own.
function(lumora_add_library target)
  cmake_parse_arguments(L "OBJECT" "EXPORT" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumora_add_library(${target}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  if(L_OBJECT)
    add_library(${target} OBJECT ${L_SOURCES})
  else()
    add_library(${target} STATIC ${L_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${LUMORA_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  lumora_target_warnings(${target})

  if(NOT L_EXPORT)
    return()
  endif()
  add_library(Lumora::${L_EXPORT} ALIAS ${target})
  string(REPLACE "_" "-" output_name "lumora-${L_EXPORT}")
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_EXPORT} OUTPUT_NAME ${output_name})
  install(TARGETS ${target} EXPORT LumoraTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  # An install with --strip (and the packages) strips the programs; the archives keep their
  # symbols, which programs link against, and lose only their debugging sections.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\")
  endif()" COMPONENT dev)
  if(L_HEADERS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    install(FILES ${L_HEADERS} DESTINATION ${LUMORA_INSTALL_INCLUDEDIR}/${folder} COMPONENT dev)
  endif()
endfunction()

# lumora_gui_program(<target>): on Windows a GUI-subsystem program, which opens no console window
# when started from Explorer, and writes its standard error to the console it was started from.
function(lumora_gui_program target)
  if(WIN32)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
    target_link_libraries(${target} PRIVATE gui_console)
  endif()
endfunction()
