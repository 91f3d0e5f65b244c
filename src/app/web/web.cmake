# The browser build of the program (emscripten; scripts/web.sh configures
# it): the same libraries, with the page's main() instead of the desktop's,
# written as build-web/snowfire.html + .js + .wasm + .data (the content).
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web)

get_target_property(program_sources snowfire SOURCES)
list(REMOVE_ITEM program_sources ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
list(APPEND program_sources ${web_dir}/BrowserMain.cpp)
set_target_properties(snowfire PROPERTIES SOURCES "${program_sources}" SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The content folder is packed beside the page and appears as /content; the
# UI's font goes in at the path the UI opens it by.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# (SHELL: keeps each flag with its value: CMake merges repeated flags.)
target_link_options(snowfire PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  # SDL2's audio (resumed by the first touch, click or key) and joystick
  # code call these emscripten helpers; the list is a file because of its "$".
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file *.py"
  "SHELL:--preload-file ${web_font}@${web_font}")
set_property(TARGET snowfire APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/shell.html)
