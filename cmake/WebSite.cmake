# Assembles the web site (cmake -P; the web_site target of Web.cmake runs it after every build):
# the game's page (index.html), the engine demo's (demo.html) and the painter's (paint.html) with
# their programs' .js, .wasm and .data, the pages' script and style, the web app manifest with its icons, and the service
# worker that keeps the whole site for offline play.
#
# The worker's cache is named by the build's version: the project version and the start of a
# SHA-256 over every other file of the site, so each build that changes anything gets a cache of
# its own and replaces the last one at the next visit.
#
# In: SOURCE (the source tree), PROGRAMS (the folder of the built programs), SITE (the folder to
# write; emptied first), VERSION (the project version).
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")

foreach(program gloamreach engine_demo gloamreach-paint)
  foreach(part js wasm data)
    configure_file("${PROGRAMS}/${program}.${part}" "${SITE}/${program}.${part}" COPYONLY)
  endforeach()
endforeach()
foreach(file page.js mirror.js page.css)
  configure_file("${SOURCE}/web/${file}" "${SITE}/${file}" COPYONLY)
endforeach()
foreach(size 192 512)
  configure_file("${SOURCE}/packaging/icons/gloamreach-${size}.png" "${SITE}/icon-${size}.png"
                 COPYONLY)
endforeach()

# The pages and the manifest carry the title the display configuration names.
file(STRINGS "${SOURCE}/data/graphics.txt" title_lines REGEX "^title[ \t]+")
set(TITLE Gloamreach)
if(title_lines)
  list(GET title_lines 0 line)
  string(REGEX REPLACE "^title[ \t]+" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    set(TITLE "${line}")
  endif()
endif()

set(html "${TITLE}")
foreach(pair "&;&amp;" "<;&lt;" ">;&gt;" "\";&quot;")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" html "${html}")
endforeach()
foreach(page index.html demo.html paint.html)
  file(READ "${SOURCE}/web/${page}" text)
  string(REPLACE "@TITLE@" "${html}" text "${text}")
  file(WRITE "${SITE}/${page}" "${text}")
endforeach()

string(REPLACE "\\" "\\\\" json "${TITLE}")
string(REPLACE "\"" "\\\"" json "${json}")
file(READ "${SOURCE}/web/manifest.webmanifest" text)
string(REPLACE "@TITLE@" "${json}" text "${text}")
file(WRITE "${SITE}/manifest.webmanifest" "${text}")

# Every file so far, in a fixed order: the worker's list and the version's hash.
file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(SORT files)
set(digests "")
set(SITE_FILES "\"./\"")
foreach(file ${files})
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND SITE_FILES ", \"${file}\"")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING "${site_digest}" 0 12 site_digest)
set(CACHE_NAME "gloamreach-${VERSION}-${site_digest}")
configure_file("${SOURCE}/web/sw.js" "${SITE}/sw.js" @ONLY)
message(STATUS "Web site ${CACHE_NAME}: ${SITE}")
