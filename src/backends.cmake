# Backends for the windowed run, one library each with only its own
# libraries: render (SDL2 window, OpenGL through libepoxy, stb image
# write), ui (Dear ImGui over the renderer and the SDL input), audio
# (SDL2_mixer) and input (SDL events). Only the program and the backend
# tests link them; behaviour folders never see SDL, GL or ImGui.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)

snowfire_folder_sources(render_sources render)
add_library(snowfire_render STATIC ${render_sources})
target_link_libraries(snowfire_render PUBLIC snowfire_platform PkgConfig::SDL2 PkgConfig::STB PRIVATE PkgConfig::EPOXY)
snowfire_guard_layer(snowfire_render engine physics behaviours ui audio input app game state bullet imgui)

snowfire_folder_sources(input_sources input)
add_library(snowfire_input STATIC ${input_sources})
target_link_libraries(snowfire_input PUBLIC snowfire_platform PkgConfig::SDL2)
snowfire_guard_layer(snowfire_input engine physics behaviours render ui audio app game state gl bullet imgui)

snowfire_folder_sources(audio_sources audio)
add_library(snowfire_audio STATIC ${audio_sources})
target_link_libraries(snowfire_audio PUBLIC snowfire_platform PkgConfig::SDL2_MIXER PkgConfig::SDL2)
snowfire_guard_layer(snowfire_audio engine physics behaviours render ui input app game state gl bullet imgui)

# Dear ImGui's SDL2 backend is compiled from where the Debian package ships
# it; the UI draws its lists through ui/UiRendererGl, not ImGui's sample GL
# backend. The browser build compiles it from Dear ImGui's source package.
set(SNOWFIRE_IMGUI_BACKEND_SOURCES /usr/share/doc/libimgui-dev/examples/backends CACHE PATH
  "Folder of Dear ImGui's imgui_impl_sdl.cpp")
set(SNOWFIRE_IMGUI_BACKEND_HEADERS /usr/include/imgui/backends CACHE PATH "Folder of its header")
set(imgui_backend_dir ${SNOWFIRE_IMGUI_BACKEND_SOURCES})
set(imgui_backend_sources ${imgui_backend_dir}/imgui_impl_sdl.cpp)
set_source_files_properties(${imgui_backend_sources} PROPERTIES COMPILE_OPTIONS "-w")

snowfire_folder_sources(ui_sources ui)
add_library(snowfire_ui STATIC ${ui_sources} ${imgui_backend_sources})
target_include_directories(snowfire_ui PUBLIC ${SNOWFIRE_IMGUI_BACKEND_HEADERS})
target_link_libraries(snowfire_ui PUBLIC snowfire_render snowfire_input PkgConfig::IMGUI PkgConfig::SDL2
  PRIVATE PkgConfig::EPOXY)
snowfire_guard_layer(snowfire_ui engine physics behaviours audio app game state bullet)

add_library(snowfire_backends INTERFACE)
target_link_libraries(snowfire_backends INTERFACE snowfire_render snowfire_ui snowfire_audio snowfire_input)
