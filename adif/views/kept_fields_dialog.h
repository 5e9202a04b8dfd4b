// "ADIF Fields": the fields a stored contact is exported with, its kept
// fields among them (extras/), with the ones most often mended editable.
// Opened from the record edit dialog (Alt-G).
#pragma once

#include <cstdint>

#include "adif/contact_fields.h"
#include "logbook/logbook_file.h"
#include "tui/application.h"

namespace kelvo::adif_views {

// Shows contact n of the open logbook; "~A~ccept" stores what was changed,
// Esc leaves it as it was. A contact not stored yet has no such fields: a
// notice says so.
void RunKeptFieldsDialog(tui::Application& app, const LogBookFile& log, const ExportTables& tables,
                         std::int32_t n);

}  // namespace kelvo::adif_views
