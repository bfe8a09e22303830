#pragma once

namespace quorvane {

// Writes count hexadecimal digit characters (upper case) of the fractional
// part of |x| into buffer, without a terminating zero. The integer part of x
// is ignored.
// Any thread.
void ihex(double x, int count, char* buffer);

}  // namespace quorvane
