#pragma once
// Test support: threads that run only when the main thread waits.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "offline/offline_host.h"

namespace quorvane {

// The offline host, except that a thread of one of the given kinds (its
// entry) does not run when it is started: it runs to its end at the main
// thread's next wait, as a slow thread would finish while the main thread
// polls for it. Started threads of other kinds run at once, as offline.
class DeferredThreadsHost : public OfflineHost {
 public:
  explicit DeferredThreadsHost(std::initializer_list<ThreadEntry> deferred) : deferred_(deferred) {}

  void startThread(ThreadEntry entry, void* arg) override {
    if (std::find(deferred_.begin(), deferred_.end(), entry) == deferred_.end()) {
      OfflineHost::startThread(entry, arg);
      return;
    }
    ++deferredStarted;
    pending_.push_back({entry, arg});
    mostPendingAtOnce = std::max(mostPendingAtOnce, static_cast<int>(pending_.size()));
  }
  void delay(uint32_t milliseconds) override {
    OfflineHost::delay(milliseconds);
    const std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (const Pending& thread : due) thread.entry(thread.arg);
    ranWhileWaited += static_cast<int>(due.size());
  }
  // Deferred threads started and not yet run.
  bool running() const { return !pending_.empty(); }

  int deferredStarted = 0;
  int ranWhileWaited = 0;  // deferred threads that ran because the main thread waited
  int mostPendingAtOnce = 0;

 private:
  struct Pending {
    ThreadEntry entry;
    void* arg;
  };
  std::vector<ThreadEntry> deferred_;
  std::vector<Pending> pending_;
};

}  // namespace quorvane
