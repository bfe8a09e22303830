// Finds where a rendered stream begins inside what the sound device wrote,
// and checks that the device wrote the whole render from there on. The device
// writes silence while it is paused at start-up, so the two are aligned on
// the render's first bytes that are not silence.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<char> readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr size_t kProbeBytes = 4096;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stream_match RENDER DEVICE_OUTPUT\n");
    return 2;
  }
  const std::vector<char> render = readAll(argv[1]);
  const std::vector<char> device = readAll(argv[2]);
  const auto firstSound = std::find_if(render.begin(), render.end(), [](char b) { return b != 0; });
  if (render.end() - firstSound < static_cast<long>(kProbeBytes)) {
    std::fprintf(stderr, "stream_match: the render holds no sound\n");
    return 1;
  }
  const size_t lead = static_cast<size_t>(firstSound - render.begin());
  const auto found =
      std::search(device.begin(), device.end(), firstSound, firstSound + kProbeBytes);
  if (found == device.end() || static_cast<size_t>(found - device.begin()) < lead) {
    std::fprintf(stderr, "stream_match: the render's first sound is not in the device output\n");
    return 1;
  }
  const size_t start = static_cast<size_t>(found - device.begin()) - lead;
  const size_t available = device.size() - start;
  if (available < render.size()) {
    std::fprintf(stderr, "stream_match: the device wrote only %zu of %zu bytes after %zu\n",
                 available, render.size(), start);
    return 1;
  }
  const auto mismatch = std::mismatch(render.begin(), render.end(), device.begin() + start);
  if (mismatch.first != render.end()) {
    std::fprintf(stderr, "stream_match: first difference at byte %ld of the render\n",
                 static_cast<long>(mismatch.first - render.begin()));
    return 1;
  }
  std::printf("%zu bytes identical from device byte %zu\n", render.size(), start);
  return 0;
}
