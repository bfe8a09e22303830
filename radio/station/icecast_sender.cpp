#include "station/icecast_sender.h"

#include <time.h>

namespace quorvane::radio {

namespace {

// libshout is set up once for the process.
struct ShoutLibrary {
  ShoutLibrary() { shout_init(); }
  ~ShoutLibrary() { shout_shutdown(); }
};

void sleepMilliseconds(int milliseconds) {
  const timespec pause{0, milliseconds * 1'000'000L};
  nanosleep(&pause, nullptr);
}

// More than this waiting in libshout's queue (some ten seconds of sound) means
// the server has stopped reading.
constexpr ssize_t kMostQueuedBytes = 256 * 1024;

}  // namespace

IcecastSender::IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec)
    : codec_(codec) {
  static ShoutLibrary library;
  shout_ = shout_new();
  if (shout_ == nullptr) return;
  shout_set_host(shout_, target.host.c_str());
  shout_set_port(shout_, target.port);
  shout_set_mount(shout_, target.mount.c_str());
  shout_set_user(shout_, target.user.c_str());
  shout_set_password(shout_, password.c_str());
  shout_set_protocol(shout_, SHOUT_PROTOCOL_HTTP);
  shout_set_content_format(shout_, SHOUT_FORMAT_OGG, SHOUT_USAGE_AUDIO, nullptr);
  shout_set_meta(shout_, SHOUT_META_NAME, "quorvane");
  shout_set_meta(shout_, SHOUT_META_DESCRIPTION,
                 "An endless house song composed from the digits of pi");
  shout_set_meta(shout_, SHOUT_META_GENRE, "House");
  shout_set_nonblocking(shout_, 1);
}

IcecastSender::~IcecastSender() {
  disconnect();
  if (shout_ != nullptr) shout_free(shout_);
}

IcecastSender::Outcome IcecastSender::connect(int timeoutMilliseconds,
                                              const std::function<bool()>& stop) {
  if (shout_ == nullptr) return Outcome::unreachable;
  disconnect();
  int status = shout_open(shout_);
  constexpr int kPollMilliseconds = 20;
  for (int waited = 0; status == SHOUTERR_BUSY || status == SHOUTERR_RETRY;
       waited += kPollMilliseconds) {
    if (waited >= timeoutMilliseconds || stop()) {
      shout_close(shout_);
      return Outcome::unreachable;
    }
    sleepMilliseconds(kPollMilliseconds);
    status = shout_get_connected(shout_);
  }
  if (status == SHOUTERR_SUCCESS || status == SHOUTERR_CONNECTED) {
    connected_ = true;
    return Outcome::connected;
  }
  shout_close(shout_);
  return status == SHOUTERR_NOLOGIN ? Outcome::refused : Outcome::unreachable;
}

bool IcecastSender::send(const std::string& pages) {
  if (!connected_) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pages.data());
  // libshout reads Vorbis and Opus pages for their timing; it does not know
  // FLAC in Ogg, which Icecast itself serves, so those pages go as they are.
  const bool sent = codec_ == Codec::flac
                        ? shout_send_raw(shout_, bytes, pages.size()) >= 0
                        : shout_send(shout_, bytes, pages.size()) == SHOUTERR_SUCCESS;
  if (!sent || shout_queuelen(shout_) > kMostQueuedBytes) {
    disconnect();
    return false;
  }
  return true;
}

void IcecastSender::disconnect() {
  if (connected_) shout_close(shout_);
  connected_ = false;
}

std::string IcecastSender::error() const {
  return shout_ == nullptr ? "out of memory" : shout_get_error(shout_);
}

}  // namespace quorvane::radio
