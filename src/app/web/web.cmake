# The browser build of the program (emscripten; scripts/web.sh configures
# it): the same libraries, with the page's main() instead of the desktop's,
# written as build-web/snowfire.html + .js + .wasm + .data (the content),
# with the web app's manifest, icons and service worker beside, and a
# gzip-compressed copy of each downloaded file.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web)

get_target_property(program_sources snowfire SOURCES)
list(REMOVE_ITEM program_sources ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
list(APPEND program_sources ${web_dir}/BrowserMain.cpp)
set_target_properties(snowfire PROPERTIES SOURCES "${program_sources}" SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Debian's Python, which has fontTools (a Python of one's own may not).
find_program(SNOWFIRE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SNOWFIRE_WEB_PYTHON)
  find_program(SNOWFIRE_WEB_PYTHON python3 REQUIRED)
endif()

# The content folder, its JSON compact, and the UI's font cut down to the
# glyphs the UI draws: packed beside the page, they appear as /content and
# at the path the UI opens its font by.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(packed ${CMAKE_BINARY_DIR}/packed)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${packed}/stamp
  COMMAND ${SNOWFIRE_WEB_PYTHON} ${web_dir}/pack_content.py ${PROJECT_SOURCE_DIR}/content ${web_font} ${packed}
  COMMAND ${CMAKE_COMMAND} -E touch ${packed}/stamp
  DEPENDS ${web_dir}/pack_content.py ${content_files} ${web_font}
  COMMENT "Packing the content and the font for the page")
add_custom_target(snowfire_packed DEPENDS ${packed}/stamp)
add_dependencies(snowfire snowfire_packed)

# (SHELL: keeps each flag with its value: CMake merges repeated flags.)
target_link_options(snowfire PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
  # SDL2's audio and joystick code call these emscripten helpers; the list
  # is a file because of its "$".
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${packed}/content@/content"
  "SHELL:--preload-file ${packed}/font.ttf@${web_font}")
set_property(TARGET snowfire APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/shell.html
  ${packed}/stamp)

# Sizes into the page, manifest, icons, the service worker, .gz copies.
add_custom_command(TARGET snowfire POST_BUILD
  COMMAND ${SNOWFIRE_WEB_PYTHON} ${web_dir}/finish_page.py ${CMAKE_BINARY_DIR} ${web_dir}
  COMMENT "Finishing the page: manifest, service worker, compressed copies")
