// Finds where a rendered stream begins inside what the sound device wrote,
// and checks that the device wrote the whole render from there on. The device
// writes silence while it is paused at start-up, so the two are aligned on
// the render's first bytes that are not silence. With --halved the device
// is to have played every sample of the render halved, rounded down, as the
// volume 0.5 plays it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

void halve(std::vector<char>& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, &bytes[i], 2);
    sample = static_cast<int16_t>(sample >> 1);
    std::memcpy(&bytes[i], &sample, 2);
  }
}

int main(int argc, char** argv) {
  const bool halved = argc == 4 && std::strcmp(argv[1], "--halved") == 0;
  if (argc != 3 && !halved) {
    std::fprintf(stderr, "usage: stream_match [--halved] RENDER DEVICE_OUTPUT\n");
    return 2;
  }
  if (halved) ++argv;
  std::vector<char> render = readAll(argv[1]);
  if (halved) halve(render);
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
