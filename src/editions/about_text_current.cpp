/*
 * Constant data for an about screen: each row pairs a line number with its text, and a row count
 * goes with the table. The numbers, not the array positions, carry the spacing: 1 and 20 have no
 * row, while 6 and 14 have rows of spaces. The header must come first, since its extern
 * declarations give these const objects external linkage.
 */
#include "editions/about_text.h"

namespace quorvane {

// The about screen of the current edition: title, then four paragraphs.
const AboutRow kCurrentAboutRows[] = {
    {0, "QUORVANE"},
    {2, "This software generates house music at random from the"},
    {3, "number pi: the ratio between the diameter of a circle and"},
    {4, "its circumference. The digits of pi go on for ever, in a"},
    {5, "random-looking sequence that never repeats itself."},
    {6, "                                                          "},
    {7, "The program computes the digits of pi one after the other,"},
    {8, "from the start towards infinity, and feeds them into an"},
    {9, "algorithmic music generator that holds its author's"},
    {10, "structural rules for house music: sections, grooves,"},
    {11, "layers, breaks and echoes. The result is an infinitely"},
    {12, "long piece of music that is fixed for ever and still"},
    {13, "never repeats itself."},
    {14, "                                                          "},
    {15, "The processor work for each digit grows with the digit's"},
    {16, "position. So after months or years of playing, any fixed"},
    {17, "computer can no longer compute the digits fast enough to"},
    {18, "play the song without gaps: the music stops and waits for"},
    {19, "the next digits."},
    {21, "The work per digit grows as N log(N), but the processing"},
    {22, "power that a dollar buys doubles about every two years."},
    {23, "A computer that is upgraded regularly therefore keeps"},
    {24, "ahead of the digits, and can play the song indefinitely."},
    {25, "Leave it running: the song continues where it stopped"},
    {26, "whenever the program is started again."},
};
// Counted here because the header declares the array without a bound, so sizeof needs the
// initializer above; its 25 rows give 25, and an added row is counted automatically.
const int kCurrentAboutRowCount = sizeof kCurrentAboutRows / sizeof kCurrentAboutRows[0];

}  // namespace quorvane
