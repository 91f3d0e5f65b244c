// The ES build of ImGui's OpenGL3 backend (see ImGuiGl3Es.h). Its GL calls
// go through libepoxy like everything else; ES has no glPolygonMode, so the
// backend must not see that name's enum.
//
// The backend saves the GL state before drawing and puts it back after. In
// a web page every such read (glGetIntegerv, glIsEnabled) is a WebGL
// getParameter that waits for the GPU process: one GL_SCISSOR_BOX read took
// most of a frame. The state is known here instead: the UI draws after the
// renderer's scene, which leaves the state below (RendererGl's drawScene
// ends with it; the screen fade is the UI's own fill), and the renderer sets all it needs
// again at the start of the next frame. Reads of anything else, such as the
// version queries when the backend starts, still ask the GL.
#include <epoxy/gl.h>
#include <imgui.h>
#undef GL_POLYGON_MODE
// libepoxy already declares every ES 3 function; the system's header would
// declare them a second time.
#define __gles2_gl3_h_ 1

namespace {

// What RendererGl leaves bound and enabled when the UI draws.
void knownIntegers(GLenum name, GLint* out) {
  const ImDrawData* data = ImGui::GetDrawData();
  GLint fbWidth = data ? static_cast<GLint>(data->DisplaySize.x * data->FramebufferScale.x) : 0;
  GLint fbHeight = data ? static_cast<GLint>(data->DisplaySize.y * data->FramebufferScale.y) : 0;
  switch (name) {
    case GL_ACTIVE_TEXTURE: *out = GL_TEXTURE0; return;
    case GL_CURRENT_PROGRAM:
    case GL_TEXTURE_BINDING_2D:
    case GL_SAMPLER_BINDING:
    case GL_ARRAY_BUFFER_BINDING:
    case GL_VERTEX_ARRAY_BINDING: *out = 0; return;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
      out[0] = 0;
      out[1] = 0;
      out[2] = fbWidth;
      out[3] = fbHeight;
      return;
    case GL_BLEND_SRC_RGB:
    case GL_BLEND_SRC_ALPHA: *out = GL_SRC_ALPHA; return;
    case GL_BLEND_DST_RGB:
    case GL_BLEND_DST_ALPHA: *out = GL_ONE_MINUS_SRC_ALPHA; return;
    case GL_BLEND_EQUATION_RGB:
    case GL_BLEND_EQUATION_ALPHA: *out = GL_FUNC_ADD; return;
    default: glGetIntegerv(name, out);
  }
}

// Blending, culling, depth, stencil, scissor and primitive restart: all off.
GLboolean knownEnabled(GLenum) { return GL_FALSE; }

}  // namespace

// (libepoxy names its functions through macros of these names.)
#undef glGetIntegerv
#undef glIsEnabled
#define glGetIntegerv knownIntegers
#define glIsEnabled knownEnabled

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
