# What `cmake --install` puts under the prefix, in two components that become the two Debian
# packages: "game" (the game and the painter, their data, desktop entries, icons and licences) and "dev" (the engine
# libraries, headers, CMake package and pkg-config file, the engine demo and cellmap2png).
include(CMakePackageConfigHelpers)

set(GLOAM_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Gloamreach)
set(GLOAM_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/gloamreach/data)
set(GLOAM_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/gloamreach)

# The engine: libraries, headers (keeping their folder layout), CMake package, pkg-config file.
install(TARGETS gloamreach_platform gloamreach_display gloamreach_grid gloamreach_ui
                gloamreach_engine
        EXPORT GloamreachTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/engine
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gloamreach COMPONENT dev
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/include/gloamreach/engine.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gloamreach COMPONENT dev)
install(EXPORT GloamreachTargets NAMESPACE gloamreach:: DESTINATION ${GLOAM_INSTALL_CMAKEDIR}
        COMPONENT dev)
# Where presenting goes through GLX, the platform also asks X11 itself for a window's size.
set(GLOAM_PC_REQUIRES "sdl2 libpng gl")
set(GLOAM_FIND_X11 "")
if(TARGET OpenGL::GLX)
  string(APPEND GLOAM_PC_REQUIRES " x11")
  set(GLOAM_FIND_X11 "find_dependency(X11)")
endif()
# The bridge to assistive technology links ATK and its AT-SPI bridge (platform/CMakeLists.txt).
set(GLOAM_FIND_ATK "")
if(TARGET PkgConfig::ATK)
  string(APPEND GLOAM_PC_REQUIRES " atk atk-bridge-2.0")
  set(GLOAM_FIND_ATK "find_dependency(PkgConfig)\npkg_check_modules(ATK REQUIRED IMPORTED_TARGET atk atk-bridge-2.0)")
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/GloamreachConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GloamreachConfig.cmake
  INSTALL_DESTINATION ${GLOAM_INSTALL_CMAKEDIR}
  PATH_VARS GLOAM_INSTALL_DATADIR)
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GloamreachConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/GloamreachConfig.cmake
              ${PROJECT_BINARY_DIR}/GloamreachConfigVersion.cmake
        DESTINATION ${GLOAM_INSTALL_CMAKEDIR} COMPONENT dev)
# The pkg-config file finds the prefix from its own place, so an installed tree can be moved.
set(GLOAM_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" libdir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part ${libdir_parts})
  string(APPEND GLOAM_PC_PREFIX "/..")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/gloamreach-engine.pc.in
               ${PROJECT_BINARY_DIR}/gloamreach-engine.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/gloamreach-engine.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/image/FONT-LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gloamreach-dev COMPONENT dev)

if(TARGET engine_demo)
  install(PROGRAMS $<TARGET_FILE:engine_demo> DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME gloamreach-engine-demo COMPONENT dev)
  # Installed under another name, so install/strip and the packages' CPACK_STRIP_FILES, which
  # strip installed targets only, are told of it here.
  if(CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\"
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/gloamreach-engine-demo\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT dev)
  endif()
endif()
if(TARGET cellmap2png)
  install(TARGETS cellmap2png RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
endif()

# The game: the program, its data (without any progress file of a build folder's runs), the
# desktop entry, icons drawn from its own glyphs, and the licences.
if(TARGET gloamreach)
  install(TARGETS gloamreach RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${GLOAM_INSTALL_DATADIR}
          COMPONENT game PATTERN "save.dat*" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/gloamreach.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/gloamreach-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME gloamreach.png COMPONENT game)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/image/FONT-LICENSE.txt
          DESTINATION ${GLOAM_INSTALL_DOCDIR} COMPONENT game)
endif()

# The painter comes with the game, whose data folder holds the tileset and palette it draws with.
if(TARGET gloamreach-paint AND TARGET gloamreach)
  install(TARGETS gloamreach-paint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/gloamreach-paint.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
endif()
