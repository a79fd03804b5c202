#pragma once
// Writes RGBA pixels as a PNG. The image data goes in stored (uncompressed)
// deflate blocks: no compression library, and any PNG reader opens it.
#include <cstdint>
#include <string>
#include <vector>

namespace vt::client {

// `rgba` holds width x height pixels, top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace vt::client
