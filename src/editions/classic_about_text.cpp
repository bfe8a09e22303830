#include "editions/about_text.h"

namespace quorvane {

// The about screen of the first edition: the title, then four rows of prose,
// each padded so that it reads the same wherever it is drawn again.
const AboutRow kClassicAboutRows[] = {
    {0, "QUORVANE                                        "},
    {1, "This program computes the digits of pi one by   "},
    {2, "one and generates house music from their values."},
    {3, "The processor work grows as the digits go on    "},
    {4, "toward infinity, and the song goes on with them."},
};
const int kClassicAboutRowCount = sizeof kClassicAboutRows / sizeof kClassicAboutRows[0];

}  // namespace quorvane
