// What the browse window and the searches work with: the open logbook, the
// QSL manager lookup for the lines they show, and the record edit dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "logbook/logbook_file.h"

namespace kelvo {

// Opens contact n in the record edit dialog and returns when it closes.
// The caller has read contact n into the logbook's shared form just before.
using OpenEditor = std::function<void(std::int32_t n)>;

struct BrowseSources {
  LogBookFile& log;
  QslManagerLookup qslManager;
  OpenEditor openEditor;
};

}  // namespace kelvo
