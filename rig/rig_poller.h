// Polls a rig on a worker thread of its own, so that a slow, busy or
// unplugged rig never holds up the event loop: a rig that answers is read
// every `interval`; one that does not is tried again after `firstRetry`,
// and after each further failure the pause doubles, up to `longestRetry`.
// The pause goes back to `firstRetry` only after the rig has answered for
// `longestRetry` since it was connected, so a rig that keeps dropping is
// connected again at most once per pause of the longest (each connection
// costs the rig library memory it keeps).
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "rig/rig_feed.h"
#include "rig/rig_link.h"

namespace kelvo {

struct RigPollTiming {
  std::chrono::milliseconds interval{500};
  std::chrono::milliseconds firstRetry{1000};
  std::chrono::milliseconds longestRetry{8000};
};

class RigPoller : public RigFeed {
 public:
  // Starts polling at once; the status says "not answering" until the
  // first reading.
  explicit RigPoller(std::unique_ptr<RigLink> link, RigPollTiming timing = {});
  // Stops the worker. A rig call in progress is waited for only briefly;
  // the worker then finishes it alone (it owns the link), so leaving the
  // program never hangs on a rig that does not answer.
  ~RigPoller() override;

  RigStatus Latest() const override;
  RigTrouble Trouble() const override;
  void Tune(const RigReading& target) override;
  // The connections made so far (the first and every reconnection).
  unsigned long Opens() const;

 private:
  struct Shared;
  static void Work(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace kelvo
