// What the rig writes into a new contact's frequency and mode fields.
#pragma once

#include <optional>
#include <string>

#include "rig/rig_reading.h"
#include "setup/band_mode_tables.h"

namespace kelvo {

struct RigFieldTexts {
  std::optional<std::string> freq;  // nothing: the field stays as it was
  std::optional<std::string> mode;
};

// The frequency in its seven-character form; when that lies in no band of
// the table and holds the frequency exactly, the first shorter form without
// trailing zeros that does, so a rig exactly on a band's upper edge
// (14.350 MHz) logs as 14.35, which the band table holds, not as 14.3500,
// which sorts above it (14.350 01 MHz stays 14.3500). Nothing for a
// frequency that does not fit the field.
// The mode is the logbook mode the rig's mode maps to, when the logbook's
// mode table holds it; nothing otherwise.
RigFieldTexts RigFieldTextsFor(const RigReading& reading, const BandTable& bands,
                               const NameLists& lists);

}  // namespace kelvo
