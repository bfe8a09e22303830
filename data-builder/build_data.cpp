#include <cstdio>

// Writes the program's data directory. Filled in by the data builder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvane-data DIRECTORY\n");
    return 2;
  }
  return 0;
}
