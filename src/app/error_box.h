#pragma once

namespace quorvane {

// Shows a modal box titled `message` with the text "Error" and an OK button,
// and returns once the user has dismissed it. Where no box can be shown (no
// display), the message goes to standard error instead, so a headless run
// never hangs on it.
void showErrorBox(const char* message);

}  // namespace quorvane
