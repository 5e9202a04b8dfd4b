/*
 * Runs the blocking calls of a rig link on one worker thread and passes requests and results
 * through a state block that both sides hold by shared pointer. Callers take the mutex only to
 * copy the last status or to leave a tune request. The worker takes the request, talks to the rig
 * with the mutex released, publishes the status, then sleeps until the next poll, a new request or
 * the stop.
 */
#include "rig/rig_poller.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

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
  // Holds one request at most: a newer one replaces one the worker has not taken yet.
  std::optional<RigReading> tune;
  RigStatus status;
};

RigPoller::RigPoller(std::unique_ptr<RigLink> link, RigPollTiming timing)
    : shared_(std::make_shared<Shared>()) {
  shared_->link = std::move(link);
  shared_->timing = timing;
  worker_ = std::thread(&RigPoller::Work, shared_);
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

void RigPoller::Tune(const RigReading& target) {
  std::lock_guard lk(shared_->m);
  shared_->tune = target;
  shared_->wake.notify_all();
}

void RigPoller::Work(std::shared_ptr<Shared> shared) {
  RigLink& link = *shared->link;
  const RigPollTiming& timing = shared->timing;
  std::chrono::milliseconds retry{0};
  bool open = false;
  for (;;) {
    std::optional<RigReading> tune;
    {
      std::lock_guard lk(shared->m);
      if (shared->stop) break;
      tune.swap(shared->tune);
    }
    if (!open) open = link.Open();
    std::optional<RigReading> reading;
    if (open) {
      if (tune) link.Tune(*tune);
      reading = link.Read();
      if (!reading) {
        link.Close();
        open = false;
      }
    }
    // With the default timing, failures in a row give pauses of 1000, 2000, 4000, 8000 and again
    // 8000 ms; one reading resets the series.
    retry = reading              ? std::chrono::milliseconds{0}
            : retry.count() == 0 ? timing.firstRetry
                                 : std::min(retry * 2, timing.longestRetry);
    std::unique_lock lk(shared->m);
    shared->status.answering = reading.has_value();
    shared->status.reading = reading.value_or(RigReading{});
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
