// Less overdraw for the UI's flat fills: a panel or button face under an
// opaque panel or face drawn later is only filled where it still shows. The
// menus' raised buttons stack a shadow, an outline, a lip and the face, so
// most of each button's pixels were blended three or four times over; cut
// this way each shows pixel for pixel as before (the cut edges lie on the
// covering rects' own edges) with one layer a pixel where they are opaque.
// Pure geometry over UiLayout's boxes, no ImGui.
#pragma once

#include <vector>

#include "ui/UiLayout.h"

namespace snow {

// Pieces of `rect` that none of `covers` covers (disjoint rects), the
// largest covers cutting first. A cut that would leave more than
// kMaxUncoveredPieces gives `rect` whole: the pixels a few extra pieces
// would save do not pay for their draws.
inline constexpr size_t kMaxUncoveredPieces = 12;
std::vector<PixelRect> uncoveredParts(const PixelRect& rect, const std::vector<PixelRect>& covers);

}  // namespace snow
