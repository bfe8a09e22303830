#pragma once

namespace quorvane {

struct AboutRow {
  int line;
  const char* text;
};

extern const AboutRow kCurrentAboutRows[];
extern const int kCurrentAboutRowCount;

// The first edition's: the title and four rows, each padded to kClassicAboutWidth.
inline constexpr int kClassicAboutWidth = 48;
extern const AboutRow kClassicAboutRows[];
extern const int kClassicAboutRowCount;

}  // namespace quorvane
