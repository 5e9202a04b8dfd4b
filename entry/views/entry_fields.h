// The four checked fields of the record edit dialog. Each is a masked line
// that, as the operator leaves it, checks its text: a wrong text is
// reported at once, a right one asks the dialog to bring its panes up to
// date. The key always goes on to do its usual work.
#pragma once

#include "checks/field_checks.h"
#include "entry/views/field_table.h"
#include "setup/band_mode_tables.h"
#include "ui/masked_input_line.h"

namespace kelvo {

// What the checks read and write; owned by the dialog's caller.
struct FieldCheckEnv {
  CheckState& checks;
  const BandTable& bands;
  const NameLists& lists;
};

class CheckedField : public ui::MaskedInputLine {
 public:
  CheckedField(const tui::Rect& bounds, EntryField field, FieldCheckEnv env);
  void HandleEvent(tui::Event& event) override;

 private:
  bool Triggers(const tui::Event& event) const;
  const FieldCheckInfo& info_;
  FieldCheckEnv env_;
};

class CallField : public CheckedField {
 public:
  CallField(const tui::Rect& bounds, FieldCheckEnv env)
      : CheckedField(bounds, EntryField::Call, env) {}
};

class ModeField : public CheckedField {
 public:
  ModeField(const tui::Rect& bounds, FieldCheckEnv env)
      : CheckedField(bounds, EntryField::Mode, env) {}
};

class FreqField : public CheckedField {
 public:
  FreqField(const tui::Rect& bounds, FieldCheckEnv env)
      : CheckedField(bounds, EntryField::Freq, env) {}
};

class DateField : public CheckedField {
 public:
  DateField(const tui::Rect& bounds, FieldCheckEnv env)
      : CheckedField(bounds, EntryField::Date, env) {}
};

}  // namespace kelvo
