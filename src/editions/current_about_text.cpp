/*
 * Holds the about text as a table of numbered rows, with the row count beside it. The numbers are
 * written by hand and may skip: 1 and 20 have no entry, while 6 and 14 hold only blanks. Inserting
 * a row in the middle therefore means renumbering those after it.
 */
#include "editions/about_text.h"

namespace quorvane {

// The about screen of the current edition: title, then four paragraphs, each
// row short enough to end before the picture.
const AboutRow kCurrentAboutRows[] = {
    {0, "QUORVANE"},
    {2, "This software generates house music at random"},
    {3, "from the number pi, the ratio between a circle's"},
    {4, "diameter and its circumference. The digits of pi"},
    {5, "go on for ever, random-looking, never repeating."},
    {6, "                                                          "},
    {7, "The program computes the digits of pi one after"},
    {8, "the other, from the start towards infinity, and"},
    {9, "feeds them into an algorithmic music generator"},
    {10, "that holds its author's structural rules for house"},
    {11, "music: sections, grooves, layers and breaks. The"},
    {12, "result is an infinitely long piece, fixed for ever,"},
    {13, "that never repeats itself."},
    {14, "                                                          "},
    {15, "The processor work per digit grows with the digit's"},
    {16, "position. After months or years of playing, any"},
    {17, "fixed computer can no longer compute the digits"},
    {18, "fast enough to play the song without gaps: the"},
    {19, "music stops and waits for the next digits."},
    {21, "The work per digit grows as N log(N), but the"},
    {22, "processing power a dollar buys doubles about every"},
    {23, "two years. A computer that is upgraded regularly"},
    {24, "keeps ahead of the digits and can play the song"},
    {25, "indefinitely. Leave it running: the song goes on"},
    {26, "where it stopped whenever the program starts again."},
};
// Follows the table by itself, 25 rows as it stands. The division works only here, where the
// array's bound is known; an extern declaration without a bound has no size to divide. A
// namespace-scope const is also local to its file unless declared extern first.
const int kCurrentAboutRowCount = sizeof kCurrentAboutRows / sizeof kCurrentAboutRows[0];

}  // namespace quorvane
