/*
 * Fills a printf format with one int; names past 63 characters are cut.
 */
#include "score/data_files.h"

#include <cstdio>

namespace quorvane {

std::string sampleFileName(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

}  // namespace quorvane
