/*
 * Encodes an RGB picture as a PNG in memory and writes the result out in one go. encodePng() puts
 * a filter byte before each row, packs all rows into a single zlib stream and wraps header, data
 * and end in checked chunks. An empty result stands for failed compression, and writePngFile()
 * then leaves the file alone.
 */
#include "app/png_writer.h"

#include <zlib.h>

#include "app/setting_file.h"

namespace quorvane {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kFilterNone = 0;

// Most significant byte first: 300 is 0x012C and becomes 00 00 01 2C.
void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  // An index and not an iterator, since the inserts below may move the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The check covers the type and the data, not the length.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> encodePng(const RgbPicture& picture) {
  const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
  // Each row starts with its filter; no filter keeps the writer small, and
  // zlib still packs the picture's flat areas well.
  std::vector<uint8_t> raw;
  // One more byte per row for the filter: a 3x2 picture has 9 bytes a row and needs 20 in all.
  raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(kFilterNone);
    // The pixels must hold width * height * 3 bytes; the copy relies on it without looking.
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // The worst-case size goes in as the room available; compress2() replaces it with the size used,
  // to which the buffer is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(picture.width));
  putBigEndian(header, static_cast<uint32_t>(picture.height));
  // The three zeros are deflate compression, the standard filter set and no interlacing.
  header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});

  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

bool writePngFile(const std::string& path, const RgbPicture& picture) {
  const std::vector<uint8_t> bytes = encodePng(picture);
  if (bytes.empty()) return false;
  return writeWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace quorvane
