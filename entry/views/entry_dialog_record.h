// The data record of the record edit dialog: the form's fields from the
// call to the remark, in the order of the dialog's lines, each a ShortStr
// of its line's width. It is the first part of the form's own layout; the
// country, the zones, the flags and the pane bytes are not in it, so
// reading it back leaves them as they are.
#pragma once

#include "logbook/entry_form.h"
#include "tui/data_record.h"

namespace kelvo {

inline constexpr auto kEntryDialogLayout = [](auto& rec, auto& form) {
  using W = EntryFormWidths;
  rec.Str(form.call, W::Call)
      .Str(form.mode, W::Mode)
      .Str(form.freq, W::Freq)
      .Str(form.name, W::Name)
      .Str(form.time, W::Time)
      .Str(form.date, W::Date)
      .Str(form.qth, W::Qth)
      .Str(form.qslVia, W::QslVia)
      .Str(form.hisRst, W::Rst)
      .Str(form.myRst, W::Rst)
      .Str(form.qslSent, W::QslFlag)
      .Str(form.qslReceived, W::QslFlag)
      .Str(form.state, W::State)
      .Str(form.county, W::County)
      .Str(form.awards, W::Awards)
      .Str(form.remark, W::Remark);
};

}  // namespace kelvo
