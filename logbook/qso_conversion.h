// Conversion between a stored contact and its all-text form, and the form
// of a new contact.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "logbook/entry_form.h"
#include "logbook/qso_record.h"
#include "platform/clock.h"

namespace kelvo {

// The QSL manager of a call, empty when it has none. An empty function
// stands for a list without managers.
using QslManagerLookup = std::function<std::string(std::string_view call)>;

// Fills every field of the form but the pane bytes. Strings are cut to the
// form's widths; time HHMM and date MMDDYY with two digits each; reports in
// plain decimal ("0" for 0); zones two digits ("00" for none); "Y"/"N" from
// the QSL bits.
void RecordToForm(EntryForm& form, const QsoRecord& rec, std::string_view remark,
                  const QslManagerLookup& qslManager = {});

// Writes the form into the record and the remark. A number field that is
// empty or not a number gives 0. MemoRef is left as the record had it.
void FormToRecord(const EntryForm& form, QsoRecord& rec, std::string& remark);

// Both reports for a mode: "59" for the phone modes, "599" for the
// telegraphy and data modes, empty for any other.
std::string DefaultReportForMode(std::string_view mode);

// Which fields NewQsoDefaults empties first: a new contact starts from an
// empty form; after a save the next contact keeps mode and frequency (and
// date and time unless the clock refills them).
enum class NewQsoScope { WholeForm, AfterSave };

// `autoDateTime` 1 or 3 fills the date from the clock, 2 or 3 the time; any
// other value fills neither.
void NewQsoDefaults(EntryForm& form, const Clock& clock, int autoDateTime,
                    NewQsoScope scope = NewQsoScope::WholeForm);

}  // namespace kelvo
