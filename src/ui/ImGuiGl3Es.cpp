// The ES build of ImGui's OpenGL3 backend (see ImGuiGl3Es.h). Its GL calls
// go through libepoxy like everything else; ES has no glPolygonMode, so the
// backend must not see that name's enum.
#include <epoxy/gl.h>
#undef GL_POLYGON_MODE
// libepoxy already declares every ES 3 function; the system's header would
// declare them a second time.
#define __gles2_gl3_h_ 1

#define IMGUI_IMPL_OPENGL_ES3
#define ImGui_ImplOpenGL3_Data ImGui_ImplOpenGL3Es_Data
#define ImGui_ImplOpenGL3_Init ImGui_ImplOpenGL3Es_Init
#define ImGui_ImplOpenGL3_Shutdown ImGui_ImplOpenGL3Es_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGui_ImplOpenGL3Es_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGui_ImplOpenGL3Es_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGui_ImplOpenGL3Es_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGui_ImplOpenGL3Es_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGui_ImplOpenGL3Es_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGui_ImplOpenGL3Es_DestroyDeviceObjects
#define ImGui_ImplOpenGL3_GetBackendData ImGui_ImplOpenGL3Es_GetBackendData
#define ImGui_ImplOpenGL3_SetupRenderState ImGui_ImplOpenGL3Es_SetupRenderState
#include "imgui_impl_opengl3.cpp"
