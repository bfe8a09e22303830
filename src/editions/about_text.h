#pragma once

namespace quorvane {

struct AboutRow {
  int line;
  const char* text;
};

extern const AboutRow kCurrentAboutRows[];
extern const int kCurrentAboutRowCount;

}  // namespace quorvane
