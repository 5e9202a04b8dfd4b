#include "rig/rig_feed.h"

#include <algorithm>

namespace kelvo {

void RigFeed::Watch(RigWatcher* watcher) {
  if (std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
    watchers_.push_back(watcher);
}

void RigFeed::Unwatch(RigWatcher* watcher) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void RigFeed::Deliver() {
  const RigStatus status = Latest();
  // By index: a watcher may leave while it is called.
  for (std::size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnRigStatus(status);
}

}  // namespace kelvo
