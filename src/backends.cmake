# Backends for the windowed run: the SDL2 window and OpenGL renderer, the
# Dear ImGui UI, the SDL2_mixer audio and the SDL input mapping. Only the
# program and the backend tests link them; behaviour folders never see SDL,
# GL or ImGui.
pkg_check_modules(SNOWFIRE_BACKEND_DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer epoxy imgui stb)

# Dear ImGui's SDL2 and OpenGL3 backends are compiled from where the Debian
# package ships them. The GL backend loads its functions through libepoxy,
# like our renderer, instead of its own loader.
set(imgui_backend_dir /usr/share/doc/libimgui-dev/examples/backends)
set(imgui_backend_sources ${imgui_backend_dir}/imgui_impl_sdl.cpp ${imgui_backend_dir}/imgui_impl_opengl3.cpp)
set_source_files_properties(${imgui_backend_sources} PROPERTIES COMPILE_OPTIONS "-w")
set_source_files_properties(${imgui_backend_dir}/imgui_impl_opengl3.cpp PROPERTIES
  COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM
  COMPILE_OPTIONS "-w;-include;epoxy/gl.h")

# The same GL backend once more, built for OpenGL ES 3 under other names
# (ui/ImGuiGl3Es.cpp includes it).
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/ui/ImGuiGl3Es.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${imgui_backend_dir} COMPILE_OPTIONS "-w")

set(backend_sources)
foreach(folder render ui audio input)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND backend_sources ${folder_sources})
endforeach()

add_library(snowfire_backends STATIC ${backend_sources} ${imgui_backend_sources})
target_include_directories(snowfire_backends PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} /usr/include/imgui/backends)
target_link_libraries(snowfire_backends PUBLIC snowfire_core PkgConfig::SNOWFIRE_BACKEND_DEPS)
