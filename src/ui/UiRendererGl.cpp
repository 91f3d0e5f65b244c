#include "ui/UiRendererGl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Outlined text in one pass: the outline's coverage (green) in dark ink,
// the glyph's (red) in the vertex colour over it, as one colour and alpha.
const char* kOutlined = R"(
uniform sampler2D atlas;
uniform float uInkKeep;  // 1, or what a screen fade leaves (UiRendererGl::markFade)
in vec2 fragUv;
in vec4 fragColor;
out vec4 outColor;
void main() {
  vec2 cover = texture(atlas, fragUv).rg * fragColor.a;
  float alpha = 1.0 - (1.0 - cover.r) * (1.0 - cover.g);
  vec3 ink = vec3(10.0, 12.0, 20.0) / 255.0 * uInkKeep;
  outColor = vec4((ink * cover.g * (1.0 - cover.r) + fragColor.rgb * cover.r) / max(alpha, 1e-4), alpha);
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

// The markers round an outlined text: the renderer switches program at
// them and never calls them.
void outlinedBegins(const ImDrawList*, const ImDrawCmd*) {}
void outlinedEnds(const ImDrawList*, const ImDrawCmd*) {}
// A fade marker: the share of colour the draws after it keep, in its user
// data's bits.
void fadeMarker(const ImDrawList*, const ImDrawCmd*) {}

// The outline channel: at each texel the most coverage of the glyph moved
// one reach left, right, up, down and down-right, where the five dark
// copies of the text used to lie.
std::vector<unsigned char> withOutlines(const unsigned char* cover, int w, int h) {
  constexpr int d = UiRendererGl::kOutlineTexels;
  const int offsets[5][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {d, d}};
  std::vector<unsigned char> rg(static_cast<size_t>(w) * static_cast<size_t>(h) * 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char most = 0;
      for (const auto& o : offsets) {
        const int sx = x - o[0], sy = y - o[1];
        if (sx >= 0 && sx < w && sy >= 0 && sy < h) most = std::max(most, cover[sy * w + sx]);
      }
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 2;
      rg[i] = cover[y * w + x];
      rg[i + 1] = most;
    }
  return rg;
}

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

void UiRendererGl::beginOutlined(ImDrawList* dl) { dl->AddCallback(outlinedBegins, nullptr); }

void UiRendererGl::markFade(ImDrawList* dl, float keep) {
  uintptr_t bits = 0;
  std::memcpy(&bits, &keep, sizeof keep);
  dl->AddCallback(fadeMarker, reinterpret_cast<void*>(bits));
}

void UiRendererGl::endOutlined(ImDrawList* dl, int firstVertex, float scale) {
  // Each glyph is four vertices: top left, top right, bottom right, bottom
  // left (ImFont::RenderText).
  const ImVec2 texel = ImGui::GetIO().Fonts->TexUvScale;
  const float reach = static_cast<float>(kOutlineTexels);
  for (int v = firstVertex; v + 4 <= dl->VtxBuffer.Size; v += 4) {
    ImDrawVert* q = dl->VtxBuffer.Data + v;
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      q[k].pos.x += sx[k] * reach * scale;
      q[k].pos.y += sy[k] * reach * scale;
      q[k].uv.x += sx[k] * reach * texel.x;
      q[k].uv.y += sy[k] * reach * texel.y;
    }
  }
  dl->AddCallback(outlinedEnds, nullptr);
}

UiRendererGl::~UiRendererGl() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (glyphs_.id) glDeleteProgram(glyphs_.id);
  if (outlined_.id) glDeleteProgram(outlined_.id);
  if (solid_.id) glDeleteProgram(solid_.id);
}

bool UiRendererGl::open(GlApi api, std::string& error) {
  if (!link(api, kGlyphs, "text program's", glyphs_.scale, glyphs_.offset, glyphs_.id, error) ||
      !link(api, kOutlined, "outlined text program's", outlined_.scale, outlined_.offset, outlined_.id, error) ||
      !link(api, kSolid, "fill program's", solid_.scale, solid_.offset, solid_.id, error))
    return false;
  for (unsigned id : {glyphs_.id, outlined_.id}) {
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "atlas"), 0);
  }
  inkKeep_ = glGetUniformLocation(outlined_.id, "uInkKeep");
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

  // The glyphs' coverage and their outlines', filtered linearly: every text
  // is drawn scaled from the atlas's glyphs. Glyphs sit this far apart
  // (stb_truetype pads each on its left and top), so that neither a glyph's
  // widened quad nor its outline's filtered edge reaches the next glyph.
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->TexGlyphPadding = 2 * kOutlineTexels + 2;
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
  {
    const std::vector<unsigned char> rg = withOutlines(pixels, w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(atlas_)));
  // The GL holds the atlas from here on; ImGui keeps only the glyphs' places,
  // not the font file's copy (760 KB) it was built from.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();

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
  for (const Program* p : {&glyphs_, &outlined_, &solid_}) {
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
  enum class Kind { None, Glyphs, Outlined, Solid, Opaque };
  Kind kind = Kind::None;
  bool outlined = false;  // between the markers round an outlined text
  float inkKeep = 1.0f;   // the last fade marker's, set on the outlined program when it is taken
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
        if (cmd.UserCallback == outlinedBegins || cmd.UserCallback == outlinedEnds) {
          outlined = cmd.UserCallback == outlinedBegins;
        } else if (cmd.UserCallback == fadeMarker) {
          // The outline's ink is the shader's own colour: it fades here.
          const uintptr_t bits = reinterpret_cast<uintptr_t>(cmd.UserCallbackData);
          std::memcpy(&inkKeep, &bits, sizeof inkKeep);
          if (kind == Kind::Outlined) glUniform1f(inkKeep_, inkKeep);
        } else if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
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
      Kind want = tex == kOpaqueFill ? Kind::Opaque
                  : tex == kSolidFill  ? Kind::Solid
                  : outlined           ? Kind::Outlined
                                       : Kind::Glyphs;
      if (!fillPaths && (want == Kind::Opaque || want == Kind::Solid)) want = Kind::Glyphs;
      if (want != kind) {
        glUseProgram(want == Kind::Glyphs ? glyphs_.id : want == Kind::Outlined ? outlined_.id : solid_.id);
        if (want == Kind::Outlined) glUniform1f(inkKeep_, inkKeep);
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
