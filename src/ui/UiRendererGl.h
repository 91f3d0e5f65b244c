// Draws Dear ImGui's draw lists with the window's GL context: the game's
// own stand-in for ImGui's sample OpenGL3 backend, built for a software GL
// (Mesa's llvmpipe, a browser's SwiftShader) where every UI pixel is paid
// for on the CPU. What it does differently:
//  - the font atlas is two bytes a texel (GL_RG8): the glyphs' coverage,
//    and beside it their outline's (the coverage spread by kOutlineTexels),
//    half the RGBA copy the sample backend uploads, never expanded to RGBA
//    in memory; an outlined text draws once from both instead of six times;
//  - fills that UiImGui marks with `kSolidFill` draw without a texture
//    read, and those marked `kOpaqueFill` without blending too: most of a
//    menu's pixels are flat panels and buttons;
//  - it reads no GL state: the UI draws after RendererGl's scene, which
//    leaves blending, depth, culling and scissor off; this puts them back so
//    (in a web page every state read waits for the GPU process).
// UiImGui owns one and calls render() once a frame after ImGui::Render().
#pragma once

#include <imgui.h>

#include <string>

#include "render/GlslHeader.h"

namespace snow {

class UiRendererGl {
 public:
  // Texture ids UiImGui pushes around its fills (ImDrawList::PushTextureID):
  // see-through and anti-aliased fills (vertex colour only, blended), and
  // fully opaque axis-aligned rects (written without blending). Neither is
  // a GL texture name.
  static inline const ImTextureID kSolidFill = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(-1));
  static inline const ImTextureID kOpaqueFill = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(-2));

  // How far an outline reaches round a glyph, in atlas texels (one screen
  // pixel per 16 of text height at the atlas's 48 px glyphs). The glyphs
  // are packed with room for it.
  static constexpr int kOutlineTexels = 3;

  // Between these two, texts are drawn from the atlas's outline channel:
  // dark ink kOutlineTexels round each glyph, the glyph over it. `scale`
  // is the text's size over the font's; the texts' glyph quads are widened
  // by the outline's reach. UiImGui calls them round ImDrawList::AddText.
  static void beginOutlined(ImDrawList* dl);
  static void endOutlined(ImDrawList* dl, int firstVertex, float scale);
  // From here on the list's outlines keep `keep` of their ink's colour (1:
  // all of it): UiImGui darkens the widgets under a partial screen fade by
  // their vertex colours, and this the outline's ink to match.
  static void markFade(ImDrawList* dl, float keep);

  UiRendererGl() = default;
  ~UiRendererGl();
  UiRendererGl(const UiRendererGl&) = delete;
  UiRendererGl& operator=(const UiRendererGl&) = delete;

  // Builds the programs and buffers and uploads the current ImGui context's
  // font atlas, then frees the atlas's CPU pixels. Needs the GL context
  // current; false with `error` ("ui: ...") on failure.
  bool open(GlApi api, std::string& error);
  // Draws one frame's ImGui draw data over what the window holds.
  void render(const ImDrawData& data);

  // Tests only: false draws the marked fills as ImGui's sample renderer
  // does, through the atlas's white texel and blended, to set the fill
  // paths' frames beside.
  bool fillPaths = true;

 private:
  struct Program {
    unsigned id = 0;
    int scale = -1, offset = -1;
  };
  void setUp(const ImDrawData& data, int fbWidth, int fbHeight);

  Program glyphs_, outlined_, solid_;
  unsigned vao_ = 0, vertices_ = 0, indices_ = 0, atlas_ = 0;
  bool baseVertex_ = false;  // desktop GL: meshes past 64k vertices with 16-bit indices
  int inkKeep_ = -1;         // the outlined program's uInkKeep
};

}  // namespace snow
