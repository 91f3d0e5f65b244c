# Layer guards: every layer library compiles with a folder of stand-in
# headers, searched before the real ones, for each layer and library it must
# not reach. A stand-in is one #error line naming who may include the header,
# so a behaviour that includes <SDL.h>, <btBulletDynamicsCommon.h> or
# "engine/Engine.h" stops the build at that line instead of linking by habit.
#
# The stand-ins are written at configure time from the headers that exist:
# our own folders' headers (globbed, so new files are covered on the next
# build) and the installed SDL2, OpenGL/libepoxy, Bullet and Dear ImGui
# headers, under every spelling the default include path reaches them by.
# Only the guarded library's own sources see the guard (PRIVATE): tests and
# the program include across layers freely.

set(SNOWFIRE_GUARD_ROOT ${CMAKE_BINARY_DIR}/layer_guard)

# Who may include each guarded group's headers.
set(snowfire_guard_owner_engine "engine/ (the runtime): physics/, game/ and app/ reach it; behaviours see the world through platform/")
set(snowfire_guard_owner_physics "physics/ (Bullet): only game/ and app/ wire it; behaviours use platform/Physics.h")
set(snowfire_guard_owner_render "render/ (OpenGL): ui/ and app/ use it; behaviours use platform/Render.h")
set(snowfire_guard_owner_ui "ui/ (Dear ImGui): only app/ uses it; behaviours use platform/Ui.h")
set(snowfire_guard_owner_audio "audio/ (SDL_mixer): only app/ uses it; behaviours use platform/Audio.h")
set(snowfire_guard_owner_input "input/ (SDL input): ui/ and app/ use it; behaviours read platform/Input.h")
set(snowfire_guard_owner_app "app/ (the program): nothing includes it")
set(snowfire_guard_owner_game "game/ (the headless game: type list, bot, run records): only app/ uses it")
set(snowfire_guard_owner_state "state/ (the game record): the layers above platform/ use it")
set(snowfire_guard_owner_behaviours "the game's behaviours: only other behaviours, game/ and app/ include them")
set(snowfire_guard_owner_sdl "SDL2: only render/, ui/, audio/, input/ and app/ include it")
set(snowfire_guard_owner_gl "OpenGL: only render/ and ui/ include it")
set(snowfire_guard_owner_bullet "Bullet: only physics/ includes it")
set(snowfire_guard_owner_imgui "Dear ImGui: only ui/ includes it")

set(snowfire_behaviour_folders ads gameplay missions menus cameras effects)

function(_snowfire_guard_stub group header)
  set(file ${SNOWFIRE_GUARD_ROOT}/${group}/${header})
  if(NOT EXISTS ${file})
    file(WRITE ${file} "#error \"layers: ${header} belongs to ${snowfire_guard_owner_${group}}\"\n")
  endif()
endfunction()

# Stand-ins for the headers under `dir`, as `prefix` + the path below `dir`
# (and bare, without the prefix, when `bare` is set).
function(_snowfire_guard_tree group dir prefix bare)
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h ${dir}/*.hpp)
  foreach(h ${headers})
    _snowfire_guard_stub(${group} ${prefix}${h})
    if(bare)
      _snowfire_guard_stub(${group} ${h})
    endif()
  endforeach()
endfunction()

function(_snowfire_guard_group group)
  if(group STREQUAL "sdl")
    foreach(h SDL.h SDL_mixer.h SDL2/SDL.h SDL2/SDL_mixer.h)
      _snowfire_guard_stub(sdl ${h})
    endforeach()
    _snowfire_guard_tree(sdl /usr/include/SDL2 "SDL2/" ON)
  elseif(group STREQUAL "gl")
    foreach(h epoxy/gl.h GL/gl.h GLES3/gl3.h)
      _snowfire_guard_stub(gl ${h})
    endforeach()
    foreach(d epoxy GL GLES GLES2 GLES3 EGL)
      _snowfire_guard_tree(gl /usr/include/${d} "${d}/" OFF)
    endforeach()
  elseif(group STREQUAL "bullet")
    foreach(h btBulletDynamicsCommon.h btBulletCollisionCommon.h bullet/btBulletDynamicsCommon.h)
      _snowfire_guard_stub(bullet ${h})
    endforeach()
    _snowfire_guard_tree(bullet /usr/include/bullet "bullet/" ON)
  elseif(group STREQUAL "imgui")
    foreach(h imgui.h imgui_impl_sdl.h imgui_impl_opengl3.h imgui/imgui.h)
      _snowfire_guard_stub(imgui ${h})
    endforeach()
    _snowfire_guard_tree(imgui /usr/include/imgui "imgui/" ON)
    _snowfire_guard_tree(imgui /usr/include/imgui/backends "backends/" ON)
  elseif(group STREQUAL "behaviours")
    foreach(folder ${snowfire_behaviour_folders})
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
      foreach(h ${headers})
        _snowfire_guard_stub(behaviours ${h})
      endforeach()
    endforeach()
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${group}/*.h)
    foreach(h ${headers})
      _snowfire_guard_stub(${group} ${h})
    endforeach()
  endif()
endfunction()

# The folders a group's headers live in, for the check of what each layer's
# objects really included (tests/layers/layer_deps.cmake): a header reached
# by a relative or absolute path passes the stand-ins, not that check.
function(snowfire_guard_folders group out)
  set(src ${PROJECT_SOURCE_DIR}/src)
  if(group STREQUAL "sdl")
    set(dirs /usr/include/SDL2/)
  elseif(group STREQUAL "gl")
    set(dirs /usr/include/epoxy/ /usr/include/GL/ /usr/include/GLES/ /usr/include/GLES2/ /usr/include/GLES3/
      /usr/include/EGL/)
  elseif(group STREQUAL "bullet")
    set(dirs /usr/include/bullet/)
  elseif(group STREQUAL "imgui")
    set(dirs /usr/include/imgui/)
  elseif(group STREQUAL "behaviours")
    set(dirs)
    foreach(folder ${snowfire_behaviour_folders})
      list(APPEND dirs ${src}/${folder}/)
    endforeach()
  else()
    set(dirs ${src}/${group}/)
  endif()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# snowfire_guard_layer(target group...): `target`'s own sources cannot
# include the headers of the groups named (engine, physics, render, ui,
# audio, input, app, game, state, behaviours, sdl, gl, bullet, imgui).
function(snowfire_guard_layer target)
  foreach(group ${ARGN})
    get_property(done GLOBAL PROPERTY snowfire_guard_done_${group})
    if(NOT done)
      file(MAKE_DIRECTORY ${SNOWFIRE_GUARD_ROOT}/${group})
      _snowfire_guard_group(${group})
      set_property(GLOBAL PROPERTY snowfire_guard_done_${group} TRUE)
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${SNOWFIRE_GUARD_ROOT}/${group})
  endforeach()
  # Kept on the target so the layer tests can compile probes under the
  # very same guard.
  set_property(TARGET ${target} APPEND PROPERTY SNOWFIRE_GUARD_GROUPS ${ARGN})
endfunction()
