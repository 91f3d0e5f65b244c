/*
 * Packs four-byte pixels into three-byte ones in a temporary buffer, then hands that to
 * stb_image_write.
 */
#include "render/Screenshot.h"

#include <stb_image_write.h>

namespace snow {

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  // A longer buffer passes and its tail is ignored; a 2x2 frame needs 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace snow
