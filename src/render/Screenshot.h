// Writes a frame read back from a renderer as a PNG (stb_image_write). The
// alpha channel is dropped: a window's frame is opaque whatever the
// framebuffer keeps there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snow {

// `rgba` holds rows from the top. Returns false if the file cannot be written.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace snow
