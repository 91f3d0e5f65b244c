#include "ui/UiOverdraw.h"

#include <algorithm>

namespace snow {

std::vector<PixelRect> uncoveredParts(const PixelRect& rect, const std::vector<PixelRect>& covers) {
  // The largest covers cut first. A dialog's card then takes its whole
  // hole out of the dim under it at once, and the card's buttons fall
  // inside that hole and cut nothing. Cut from the top down instead, the
  // buttons came first: each split the dim round itself, and the pieces
  // passed the limit, so the whole screen was dimmed under the card.
  std::vector<PixelRect> order(covers);
  std::stable_sort(order.begin(), order.end(), [](const PixelRect& a, const PixelRect& b) {
    return a.width() * a.height() > b.width() * b.height();
  });
  std::vector<PixelRect> pieces{rect};
  std::vector<PixelRect> next;
  for (const PixelRect& c : order) {
    next.clear();
    for (const PixelRect& p : pieces) {
      const float ix0 = std::max(p.x0, c.x0), iy0 = std::max(p.y0, c.y0);
      const float ix1 = std::min(p.x1, c.x1), iy1 = std::min(p.y1, c.y1);
      if (ix0 >= ix1 || iy0 >= iy1) {
        next.push_back(p);  // untouched
        continue;
      }
      // Above and below the cover across the piece's width, then left and
      // right of it within the cover's rows.
      if (p.y0 < iy0) next.push_back({p.x0, p.y0, p.x1, iy0});
      if (iy1 < p.y1) next.push_back({p.x0, iy1, p.x1, p.y1});
      if (p.x0 < ix0) next.push_back({p.x0, iy0, ix0, iy1});
      if (ix1 < p.x1) next.push_back({ix1, iy0, p.x1, iy1});
    }
    pieces.swap(next);
    if (pieces.size() > kMaxUncoveredPieces) return {rect};
    if (pieces.empty()) break;
  }
  return pieces;
}

}  // namespace snow
