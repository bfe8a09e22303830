#include "app/sdl_program.h"

int main(int, char**) {
  return quorvane::runProgram(quorvane::classicEdition());
}
