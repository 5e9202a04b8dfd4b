// What the program's views see of the rig: the status of the last poll and
// a request to tune, neither of which waits for the rig, and a call at
// every idle moment of the event loop to the views that watch it.
#pragma once

#include <vector>

#include "rig/rig_reading.h"

namespace kelvo {

class RigWatcher {
 public:
  virtual ~RigWatcher() = default;
  // Called on the event loop's thread with the latest status, also when
  // nothing changed since the last call: a watcher acts on what changed.
  virtual void OnRigStatus(const RigStatus& status) = 0;
};

class RigFeed {
 public:
  virtual ~RigFeed() = default;
  // Any thread; returns at once.
  virtual RigStatus Latest() const = 0;
  // Any thread; a feed that cannot fail has none.
  virtual RigTrouble Trouble() const { return {}; }
  // Asks the rig to go to this frequency and mode (an empty mode keeps the
  // rig's). Returns at once; a rig that does not answer drops the request.
  virtual void Tune(const RigReading& target) = 0;

  // The event loop's thread only. A watcher leaves before it is destroyed.
  void Watch(RigWatcher* watcher);
  void Unwatch(RigWatcher* watcher);
  // Hands the latest status to every watcher (from the idle hook).
  void Deliver();

 private:
  std::vector<RigWatcher*> watchers_;
};

}  // namespace kelvo
