# Building for a web browser with Emscripten (emcmake; scripts/build-web.sh). The game, the
# engine demo and the painter become .js + .wasm with their data folder packaged beside them; the platform layer
# takes platform/<service>/web/FooWeb.cpp in place of platform/<service>/Foo.cpp wherever a
# browser needs its own.
# The web_site target puts them together with their pages, the web app manifest and the offline
# service worker into site/ of the build folder (WebSite.cmake).

# The program's own code compiled for size too: in a browser its download and compiling are a
# good part of the wait for the first frame.
add_compile_options(-Oz)

# Emscripten's OpenGL (emulated on WebGL) comes with its linker: nothing to link.
if(NOT TARGET OpenGL::GL)
  add_library(OpenGL::GL INTERFACE IMPORTED)
endif()

set(GLOAM_WEB_LINK_OPTIONS
  # OpenGL 1.1 on WebGL 2, with the drawing buffer kept between frames (GL_TESTING is
  # Emscripten's switch for preserveDrawingBuffer): unchanged frames are not drawn again.
  -sLEGACY_GL_EMULATION=1 -sGL_UNSAFE_OPTS=0 -sMAX_WEBGL_VERSION=2 -sGL_TESTING=1
  # Frame loops sleep to give the browser its turn and carry on where they were. The C
  # libraries never sleep nor call back into code that does, so their code is left as it is
  # rather than made ready to stop and resume anywhere (the larger part of SDL's size).
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  "SHELL:-sASYNCIFY_REMOVE=['SDL_*','Blit*','Emscripten_*','png_*','inflate*','crc32*','adler32*']"
  # The smallest code: binaryen's size passes over the whole module. (Closure's minifying of the
  # loader would save a third of its size, but it renames the properties the platform's scripts
  # use on the page's objects, web/mirror.js's among them.)
  -Oz
  -sALLOW_MEMORY_GROWTH=1
  # Ending the program runs its exit handlers and tells the page (Module.onExit).
  -sEXIT_RUNTIME=1
  # The data folder lives in the page's IndexedDB store.
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/package"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/data/save.dat")

function(gloam_web_targets)
  set(platform platform)
  if(TARGET gloamreach_platform)
    set(platform gloamreach_platform)
  endif()
  get_target_property(sources ${platform} SOURCES)
  file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*/web/*.cpp)
  foreach(web ${web_sources})
    get_filename_component(name ${web} NAME_WE)
    get_filename_component(service ${web} DIRECTORY)
    get_filename_component(service ${service} DIRECTORY)
    if(name MATCHES "^(.+)Web$")
      # The shared file and the other systems' own (posix/FooPosix.cpp, posix/FooGlx.cpp).
      file(GLOB replaced ${service}/${CMAKE_MATCH_1}.cpp ${service}/posix/${CMAKE_MATCH_1}*.cpp)
      if(replaced)
        list(REMOVE_ITEM sources ${replaced})
      endif()
    endif()
  endforeach()
  set_property(TARGET ${platform} PROPERTY SOURCES ${sources} ${web_sources})
  foreach(program gloamreach engine_demo gloamreach-paint)
    if(TARGET ${program})
      target_link_options(${program} PRIVATE ${GLOAM_WEB_LINK_OPTIONS})
      set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS
        ${PROJECT_SOURCE_DIR}/data/graphics.txt)
    endif()
  endforeach()
  if(TARGET gloamreach AND TARGET engine_demo AND TARGET gloamreach-paint)
    # Always run: it is quick, and the pages and icons it copies are no build inputs.
    add_custom_target(web_site
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
        -DPROGRAMS=$<TARGET_FILE_DIR:gloamreach> -DSITE=${PROJECT_BINARY_DIR}/site
        -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
      VERBATIM)
    add_dependencies(web_site gloamreach engine_demo gloamreach-paint)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL gloam_web_targets)
