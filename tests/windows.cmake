# The test suites of the Windows build: those that need no X server, process or file mode of
# their own. Cross-built with MinGW-w64 and run through CMAKE_CROSSCOMPILING_EMULATOR (Wine);
# see scripts/windows/test.sh.
find_package(GTest REQUIRED)

set(support_names CatalogueLookup CellDecoder FrameScript GridText LiteralConfig LiteralGrid
                  LiteralLabel ScreenPixels SdlEvents TempDir
                  TestDisplay Watchdog)
list(TRANSFORM support_names PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/support/ OUTPUT_VARIABLE support)
list(TRANSFORM support APPEND .cpp)
add_library(test_support STATIC ${support} support/win32/PosixCompat.cpp
                                support/win32/WindowsDisplay.cpp)
target_link_libraries(test_support PUBLIC gloamreach_game gloamreach::engine
                      GTest::gtest GTest::gmock SDL2::SDL2 OpenGL::GL PNG::PNG)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_compile_options(test_support PUBLIC
  -include ${CMAKE_CURRENT_SOURCE_DIR}/support/win32/PosixCompat.h)
target_compile_definitions(test_support PUBLIC
  GLOAM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  GLOAM_BINARY_DIR="${PROJECT_BINARY_DIR}")

set(windows_tests
  engine/display/Tileset engine/display/WindowFit engine/display/Pallet
  engine/grid/InputLine engine/grid/Scanlines engine/grid/tilemap_copy engine/grid/tilemap_draw
  engine/grid/tilemap_export engine/grid/tilemap_file engine/grid/tilemap_floodfill
  engine/grid/tilemap_text
  engine/ui/Pointer engine/ui/gadget engine/ui/popup
  platform/files/AtomicFileWrite game/Hint game/catalogue game/combine
  platform/core/List platform/core/String platform/files/Path platform/streams/TStream
  platform/pixmap/PNG platform/pixmap/TPixmap platform/pixmap/TexturePixmap
  platform/time/Clock platform/time/FramePacer platform/time/Random
  platform/input/EventTranslation platform/input/Input platform/input/MirrorNesting
  platform/input/win32/UiaProvider
  platform/draw/GLImageFrame platform/draw/Vellum platform/image/TImage
  tools/data_files)
foreach(test_name ${windows_tests})
  string(REPLACE "/" "_" target test_${test_name})
  add_executable(${target} ${test_name}_test.cpp)
  target_link_libraries(${target} PRIVATE test_support GTest::gtest_main)
  add_test(NAME ${test_name} COMMAND ${target})
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 600)
endforeach()

# A client of UI Automation in another process, run under Wine against the packaged game by
# tests/windows/wine_uia_test.cpp (through scripts/windows/test.sh); no test of its own.
add_executable(uia_client windows/uia_client.cpp)
target_link_libraries(uia_client PRIVATE ole32 oleaut32 uuid)
