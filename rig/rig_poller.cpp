#include "rig/rig_poller.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/thread_signals.h"

namespace kelvo {

namespace {
// How long leaving the program waits for a rig call in progress.
constexpr std::chrono::milliseconds kStopWait{300};
}  // namespace

struct RigPoller::Shared {
  std::unique_ptr<RigLink> link;  // the worker's alone
  RigPollTiming timing;

  mutable std::mutex m;
  std::condition_variable wake;      // a tune request or the stop
  std::condition_variable finished;  // the worker has returned
  bool stop = false;
  bool done = false;
  std::optional<RigReading> tune;
  RigStatus status;
  RigTrouble trouble;
  unsigned long opens = 0;  // successful connections
};

RigPoller::RigPoller(std::unique_ptr<RigLink> link, RigPollTiming timing)
    : shared_(std::make_shared<Shared>()) {
  shared_->link = std::move(link);
  shared_->timing = timing;
  // The program's signals are the main thread's to handle.
  worker_ = StartWorkerThread([shared = shared_] { Work(shared); });
}

RigPoller::~RigPoller() {
  bool done;
  {
    std::unique_lock lk(shared_->m);
    shared_->stop = true;
    shared_->wake.notify_all();
    // Waiting releases the mutex, which the worker needs to see the stop and to set done.
    done = shared_->finished.wait_for(lk, kStopWait, [&] { return shared_->done; });
  }
  // Once done is set the worker has only to return, so the join is short. A detached worker keeps
  // the link and the state alive through its own shared pointer.
  if (done)
    worker_.join();
  else
    worker_.detach();
}

RigStatus RigPoller::Latest() const {
  std::lock_guard lk(shared_->m);
  return shared_->status;
}

RigTrouble RigPoller::Trouble() const {
  std::lock_guard lk(shared_->m);
  return shared_->trouble;
}

unsigned long RigPoller::Opens() const {
  std::lock_guard lk(shared_->m);
  return shared_->opens;
}

void RigPoller::Tune(const RigReading& target) {
  std::lock_guard lk(shared_->m);
  shared_->tune = target;
  shared_->wake.notify_all();
}

void RigPoller::Work(std::shared_ptr<Shared> shared) {
  RigLink& link = *shared->link;
  const RigPollTiming& timing = shared->timing;
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds retry{0};
  bool open = false;
  unsigned long opens = 0;
  Clock::time_point openedAt{};
  for (;;) {
    std::optional<RigReading> tune;
    {
      std::lock_guard lk(shared->m);
      if (shared->stop) break;
      tune.swap(shared->tune);
    }
    if (!open) {
      // A reconnection costs the rig library memory it never gives back
      // (about 750 bytes): at most one per pause, and the pause is reset
      // only once the rig has answered for a whole longest pause.
      open = link.Open();
      if (open) ++opens;
      openedAt = Clock::now();
    }
    std::optional<RigReading> reading;
    std::string error, tuneError;
    bool tuneFailed = false;
    if (open) {
      if (tune && !link.Tune(*tune)) {
        tuneFailed = true;
        tuneError = link.LastError();
      }
      reading = link.Read();
      if (!reading) {
        error = link.LastError();
        link.Close();
        open = false;
      }
    } else {
      error = link.LastError();
      if (tune) {  // a rig that does not answer drops it
        tuneFailed = true;
        tuneError = error;
      }
    }
    const bool steady = reading && Clock::now() - openedAt >= timing.longestRetry;
    if (steady) retry = std::chrono::milliseconds{0};
    if (!reading)
      retry = retry.count() == 0 ? timing.firstRetry : std::min(retry * 2, timing.longestRetry);
    std::unique_lock lk(shared->m);
    shared->status.answering = reading.has_value();
    shared->status.reading = reading.value_or(RigReading{});
    shared->trouble.error = error;
    shared->opens = opens;
    if (tuneFailed) {
      ++shared->trouble.tunesFailed;
      shared->trouble.tuneError = tuneError.empty() ? "the rig does not answer" : tuneError;
    }
    // A tune request cuts the pause short; a rig that did not answer has
    // dropped the request taken above.
    shared->wake.wait_for(lk, reading ? timing.interval : retry,
                          [&] { return shared->stop || shared->tune.has_value(); });
  }
  link.Close();
  std::lock_guard lk(shared->m);
  shared->done = true;
  shared->finished.notify_all();
}

}  // namespace kelvo
