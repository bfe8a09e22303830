/*
 * Checks the PNG encoder by taking its output apart again, and the file writer by looking at the
 * directory afterwards. chunksOf() splits the bytes and verifies each checksum, and the first test
 * unpacks the data with zlib and compares it with rows built by hand. The second replaces an
 * existing file and then tries a directory that does not exist.
 */
#include "app/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/scratch_directory.h"

namespace quorvane {
namespace {

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

// The caller makes sure that four bytes are there from `at` on.
uint32_t bigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Splits a PNG into its chunks, checking each chunk's CRC on the way.
std::vector<Chunk> chunksOf(const std::vector<uint8_t>& png) {
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  std::vector<Chunk> chunks;
  // Twelve bytes are the smallest chunk: four each for length, type and CRC, with no data. An IEND
  // chunk is exactly that.
  for (size_t at = signature.size(); at + 12 <= png.size();) {
    const uint32_t length = bigEndian(png, at);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
    // Starts after the length field, which the CRC leaves out, and so covers four bytes of type
    // plus the data.
    const uLong crc = crc32(0L, png.data() + at + 4, 4 + length);
    EXPECT_EQ(bigEndian(png, at + 8 + length), crc) << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

RgbPicture smallPicture() {
  // 3x2, every byte different, so a row or byte order mix-up shows.
  RgbPicture picture{.width = 3, .height = 2, .pixels = {}};
  // Runs from 1 to 171, so no value wraps round in a byte.
  for (int i = 0; i < 18; ++i) picture.pixels.push_back(static_cast<uint8_t>(10 * i + 1));
  return picture;
}

TEST(PngWriter, HeaderDataAndEndHoldThePictureRowByRow) {
  const RgbPicture picture = smallPicture();
  const std::vector<Chunk> chunks = chunksOf(encodePng(picture));
  // Stops the test here on a wrong count, since the lines below index three chunks.
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[0].data,
            (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));  // 8-bit RGB
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());

  std::vector<uint8_t> raw(64);
  // Goes in as the buffer's room and comes back as the unpacked size. The picture needs 2 * (1 +
  // 9) = 20 bytes, so 64 is enough.
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
  raw.resize(rawSize);
  std::vector<uint8_t> expected;
  for (int y = 0; y < 2; ++y) {
    expected.push_back(0);  // no filter
    expected.insert(expected.end(), picture.pixels.begin() + 9 * y,
                    picture.pixels.begin() + 9 * (y + 1));
  }
  EXPECT_EQ(raw, expected);
}

TEST(PngWriter, TheFileIsReplacedWholeAndNothingIsLeftBeside) {
  const ScratchDirectory scratch;
  const std::filesystem::path& directory = scratch.path();
  const std::string path = directory / "picture.png";
  std::ofstream(path) << "an older picture that is longer than the new one will be, by far";
  ASSERT_TRUE(writePngFile(path, smallPicture()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, encodePng(smallPicture()));
  // A single entry means that no temporary file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);

  // The parent directory is missing, so the write has to report failure.
  EXPECT_FALSE(writePngFile((directory / "missing" / "picture.png").string(), smallPicture()));
}

}  // namespace
}  // namespace quorvane
