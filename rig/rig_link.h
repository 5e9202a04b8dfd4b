// The connection to one transceiver. Every call may block for as long as
// the rig takes to answer (up to its timeout), so only the poller's worker
// thread calls them; one link is never used from two threads at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "rig/rig_reading.h"

namespace kelvo {

class RigLink {
 public:
  virtual ~RigLink() = default;
  // Connects when not connected; false when the rig cannot be reached.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The rig's frequency and mode now; nothing when it does not answer.
  virtual std::optional<RigReading> Read() = 0;
  // Sets the frequency and, when target.mode is not empty, the mode
  // (keeping the rig's passband); false when the rig refused or did not
  // answer.
  virtual bool Tune(const RigReading& target) = 0;
  // Why the last call that failed failed, in the rig library's words.
  virtual std::string LastError() const { return "the rig does not answer"; }
};

// Which rig, and where: the rig library's model number (2 is a rig served
// by a network daemon), the serial device or HOST:PORT, and the serial
// speed (0 leaves the model's own).
struct RigConfig {
  int model = 0;
  std::string port;
  int speed = 0;
};

// The link through the rig library. A model the library does not know
// gives a link that never opens.
std::unique_ptr<RigLink> MakeHamlibLink(const RigConfig& config);

// Whether the rig library has a model of this number.
bool HamlibKnowsModel(int model);

}  // namespace kelvo
