// Reading the contacts a print takes, without touching the logbook's shared
// record and remark buffers (printing never changes what the record edit
// dialog holds): a run of contacts through the buffered scan, or one
// contact by number.
#pragma once

#include <cstdint>
#include <functional>

#include "logbook/logbook_file.h"

namespace kelvo::print {

// What a print reads: the open logbook and the QSL manager of a call (the
// "QSL Via" column of the log).
struct PrintSource {
  const LogBookFile& log;
  QslManagerLookup qslManager;
};

// Contacts first..last (clamped to the logbook) in order; `visit` gets each
// as a form with its number and returns false to stop.
void ForEachContact(const PrintSource& source, std::int32_t first, std::int32_t last,
                    const std::function<bool(const EntryForm&, std::int32_t)>& visit);

// Contact n as a form; false when it cannot be read.
bool ReadContactForm(const PrintSource& source, std::int32_t n, EntryForm& form);

}  // namespace kelvo::print
