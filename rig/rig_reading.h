// What the program knows of the transceiver, as plain values: its
// frequency and mode as last read, and whether it answered at all.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

struct RigReading {
  std::int64_t frequencyHz = 0;
  // The rig's own name of its mode as the rig library spells it ("USB",
  // "CWR", "PKTUSB"); empty when the rig reports none.
  std::string mode;
  bool operator==(const RigReading&) const = default;
};

struct RigStatus {
  bool answering = false;  // the last poll reached the rig
  RigReading reading;      // meaningful only while answering
  bool operator==(const RigStatus&) const = default;
};

// What went wrong with the rig, for the operator: why the last poll did not
// reach it, in the rig library's words (empty while it answers), and the
// tune requests it did not carry out, with why the last of them failed.
struct RigTrouble {
  std::string error;
  unsigned tunesFailed = 0;
  std::string tuneError;
  bool operator==(const RigTrouble&) const = default;
};

}  // namespace kelvo
