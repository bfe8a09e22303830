/*
 * Hands the classic edition to runProgram, whose result becomes the exit status.
 */
#include "app/sdl_program.h"

int main(int argc, char** argv) {
  return quorvane::runProgram(quorvane::classicEdition(), argc, argv);
}
