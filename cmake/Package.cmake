# Debian packages with CPack: `cpack -G DEB` in the build folder writes them there.
#   gloamreach               the game and the painter: programs, data, desktop entries, icons,
#                            licences
#   gloamreach-engine-dev    the engine: static libraries, headers, CMake and pkg-config
#                            files, the engine demo and cellmap2png
# The engine's tileset and palette are the game's data folder (share/gloamreach/data), which
# the development package takes from the game package.
set(CPACK_PACKAGE_NAME gloamreach)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gloamreach developers")
set(CPACK_PACKAGE_CONTACT "Gloamreach developers <gloamreach@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Element-combining puzzle game on a character-cell engine")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the programs load, with their versions, found by dpkg-shlibdeps: SDL2, libpng,
# OpenGL (libopengl0 and libglx0, whose GLX vendor library is Mesa's), the C and C++ runtimes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME gloamreach)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "zlib1g")  # through libpng, named for clarity
set(CPACK_COMPONENT_GAME_DESCRIPTION
  "Gloamreach, a puzzle game of discovering elements\n Discover 128 elements by combining two known ones, in a window drawn like a text terminal. With gloamreach-paint, a painter of the engine's cell-map files.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME gloamreach-engine-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "gloamreach (= ${PROJECT_VERSION}), libsdl2-dev, libpng-dev, zlib1g-dev, libgl-dev, libglx-dev, libatk1.0-dev, libatk-bridge2.0-dev, pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "Gloamreach character-cell display engine (development files)\n Static libraries, headers, CMake package and pkg-config file of the engine the game Gloamreach is built on: cell grids with coloured text, tileset and palette rendering on SDL2 and OpenGL, gadgets and pop-up dialogs. Includes the engine demo and cellmap2png.")

include(CPack)
