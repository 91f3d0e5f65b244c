#include "ui/UiRendererGl.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "render/GlProgram.h"

namespace snow {

namespace {

// ImGui's points to clip space: x * scale + offset.
const char* kVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 scale;
uniform vec2 offset;
out vec2 fragUv;
out vec4 fragColor;
void main() {
  fragUv = uv;
  fragColor = color;
  gl_Position = vec4(position * scale + offset, 0.0, 1.0);
}
)";

// Text, outlines and anything else that samples the atlas: its one channel
// is the coverage, so the colour is the vertex's and the coverage scales
// its alpha (what the sample backend's white RGBA atlas gives too).
const char* kGlyphs = R"(
uniform sampler2D atlas;
in vec2 fragUv;
in vec4 fragColor;
out vec4 outColor;
void main() {
  outColor = vec4(fragColor.rgb, fragColor.a * texture(atlas, fragUv).r);
}
)";

const char* kSolid = R"(
in vec2 fragUv;
in vec4 fragColor;
out vec4 outColor;
void main() {
  outColor = fragColor;
}
)";

bool link(GlApi api, const char* fragment, const char* name, int& scale, int& offset, unsigned& id,
          std::string& error) {
  id = linkProgram(api, kVertex, fragment, error);
  if (!id) {
    error = std::string("ui: the ") + name + " " + error;
    return false;
  }
  scale = glGetUniformLocation(id, "scale");
  offset = glGetUniformLocation(id, "offset");
  return true;
}

}  // namespace

UiRendererGl::~UiRendererGl() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (glyphs_.id) glDeleteProgram(glyphs_.id);
  if (solid_.id) glDeleteProgram(solid_.id);
}

bool UiRendererGl::open(GlApi api, std::string& error) {
  if (!link(api, kGlyphs, "text program's", glyphs_.scale, glyphs_.offset, glyphs_.id, error) ||
      !link(api, kSolid, "fill program's", solid_.scale, solid_.offset, solid_.id, error))
    return false;
  glUseProgram(glyphs_.id);
  glUniform1i(glGetUniformLocation(glyphs_.id, "atlas"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // The glyphs' coverage, one byte a texel, filtered linearly: every text
  // is drawn scaled from the atlas's glyphs.
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!pixels || w <= 0 || h <= 0) {
    error = "ui: the font atlas did not build";
    return false;
  }
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(atlas_)));
  // The GL holds the atlas from here on; ImGui keeps only the glyphs' places.
  io.Fonts->ClearTexData();

#ifndef __EMSCRIPTEN__
  // OpenGL ES 3.0 and WebGL 2 have no base vertex: there a draw list stays
  // within 16-bit indices, as ImGui keeps it without this flag.
  baseVertex_ = api == GlApi::Desktop;
#endif
  if (baseVertex_) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.BackendRendererName = "snowfire_gl";
  return true;
}

void UiRendererGl::setUp(const ImDrawData& data, int fbWidth, int fbHeight) {
  glViewport(0, 0, fbWidth, fbHeight);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  const float sx = 2.0f / data.DisplaySize.x, sy = -2.0f / data.DisplaySize.y;
  const float ox = -1.0f - data.DisplayPos.x * sx, oy = 1.0f - data.DisplayPos.y * sy;
  for (const Program* p : {&glyphs_, &solid_}) {
    glUseProgram(p->id);
    glUniform2f(p->scale, sx, sy);
    glUniform2f(p->offset, ox, oy);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
}

void UiRendererGl::render(const ImDrawData& data) {
  const int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;
  setUp(data, fbWidth, fbHeight);

  // What the last draw used, so that runs of one kind change nothing.
  enum class Kind { None, Glyphs, Solid, Opaque };
  Kind kind = Kind::None;
  const ImVec2 clipOff = data.DisplayPos, clipScale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // A fresh store each list: the GL never waits for an earlier draw's
    // vertices to be done with before this one's overwrite them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
          setUp(data, fbWidth, fbHeight);
          kind = Kind::None;
        } else {
          cmd.UserCallback(list, &cmd);
        }
        continue;
      }
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x, y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x, y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbHeight) - y1), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0));
      // Every other id is the atlas: the game shows no image of ImGui's own.
      const ImTextureID tex = cmd.GetTexID();
      Kind want = tex == kOpaqueFill ? Kind::Opaque : tex == kSolidFill ? Kind::Solid : Kind::Glyphs;
      if (!fillPaths) want = Kind::Glyphs;
      if (want != kind) {
        glUseProgram(want == Kind::Glyphs ? glyphs_.id : solid_.id);
        if (want == Kind::Opaque)
          glDisable(GL_BLEND);
        else if (kind == Kind::Opaque)
          glEnable(GL_BLEND);
        kind = want;
      }
      void* first = reinterpret_cast<void*>(static_cast<size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx));
      const GLenum type = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
#ifndef __EMSCRIPTEN__
      if (baseVertex_) {
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), type, first,
                                 static_cast<GLint>(cmd.VtxOffset));
        continue;
      }
#endif
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), type, first);
    }
  }
  // As the scene expects to find it next frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace snow
