#pragma once
#include <memory>

#include "app/instance_lock.h"
#include "app/mpris_service.h"

namespace quorvane {

// The program's place on the desktop: the working directory claimed for it
// alone, and, when there is a session bus, the media player that the sound
// menu and the media keys talk to.
struct DesktopSession {
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<MprisService> player;  // null without a session bus
};

// Claims the working directory and joins the session bus. When another
// program already plays here it is brought forward, the user is told, and
// false comes back: this start ends there, with status 0, since what the user
// asked for (the music, in front) is what they now have.
bool joinDesktop(const char* programName, DesktopSession& session);

// Writes the picture once as a PNG beside the position files and shows it in
// the sound menu. Needs SDL started.
void showPictureInSoundMenu(DesktopSession& session);

}  // namespace quorvane
