/*
 * Runs the record edit dialog, which carries one contact between the controls, the form and the
 * logbook file and keeps the panes in step. Most actions read the controls into the form, change
 * the form and write it back. The checks come first, then the country lookup, then the band and
 * zone panes, since each builds on the results before it. A contact number equal to NextRecordNo()
 * stands for a new contact, and rig readings go into such a contact alone. The copy in stored_ is
 * the contact as last read from disk, by which saving and deleting take its old counts out of the
 * statistics.
 */
#include "entry/views/qso_edit_dialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "entry/entry_rules.h"
#include "entry/rig_fill.h"
#include "entry/views/entry_dialog_record.h"
#include "extras/kept_field_store.h"
#include "lists/views/country_pane.h"
#include "logbook/logbook_names.h"
#include "registry/commands.h"
#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/static_text.h"
#include "ui/notice_box.h"

namespace kelvo {

namespace {

constexpr char kHorizontal = static_cast<char>(205);
constexpr char kDownJunction = static_cast<char>(203);
constexpr char kCross = static_cast<char>(206);
constexpr char kUpJunction = static_cast<char>(202);
constexpr char kVertical = static_cast<char>(186);

// 46 double lines, the junction under the pane divider, 31 more.
std::string DividerLine(char junction) {
  // 46 + 1 + 31 fills the 78 columns inside the frame. Drawn from column 1, the junction lands in
  // column 47, where the vertical pieces stand.
  return std::string(46, kHorizontal) + junction + std::string(31, kHorizontal);
}

}  // namespace

// Leaves the form alone; the openers and ArriveAtNewContact fill that separately.
void ResetEntryState(EntryContext& ctx) {
  ctx.checks.ClearForNewRecord();
  ctx.flags.Reset();
  ctx.lookup.Reset();
}

// The form must already hold contact recNo, or the defaults of a new one: the constructor reads
// the stored copy for comparison, not the form. It does not load the controls either, so the
// caller does that before running the dialog.
QsoEditDialog::QsoEditDialog(EntryContext& ctx, std::int32_t recNo)
    : tui::Dialog(tui::Rect(0, 0, 80, 23), ctx.log.LogPath()),
      ctx_(ctx),
      recNo_(recNo),
      nextSeen_(ctx.log.NextRecordNo()) {
  SetHelpCtx(hcQsoEditDialog);
  RememberStored();
  BuildControls();
  // The call inside RememberStored came before the country pane existed and returned at once, so
  // the grid is shown here.
  ShowStoredGrid();
  const EntryForm& form = ctx_.log.Form();
  if (form.call.size() > 3) {
    dupePane_->SearchDupes(form.call, recNo_);
    dupePane_->ShowDupe();
  }
  if (ctx_.rig) ctx_.rig->Watch(this);
  // Changes the form alone; both openers load the controls afterwards.
  if (IsNew()) TakeRigIntoNewContact();
}

// The feed was given a pointer to this dialog and must drop it before the dialog is gone.
QsoEditDialog::~QsoEditDialog() {
  if (ctx_.rig) ctx_.rig->Unwatch(this);
}

// The control goes in before its label, because the label needs the pointer that Insert returns.
template <class T>
T* QsoEditDialog::AddLabelled(std::unique_ptr<T> control, const tui::Rect& labelBounds,
                              const char* label) {
  T* raw = Insert(std::move(control));
  Insert(std::make_unique<tui::Label>(labelBounds, label, raw));
  return raw;
}

// The input lines must be inserted in the order of kEntryDialogLayout, from call and mode to
// awards and remark. The data record is matched to the controls by position, so a line moved,
// added or removed here needs the same change in the layout, or texts end up in the wrong fields.
void QsoEditDialog::BuildControls() {
  using tui::Rect;
  using ui::MaskedInputLine;
  FieldCheckEnv env{ctx_.checks, ctx_.bands, ctx_.lists};
  auto masked = [](const Rect& r, const char* mask) {
    return std::make_unique<MaskedInputLine>(r, mask);
  };

  deleted_ = Insert(std::make_unique<DeletedMarker>(Rect(10, 0, 17, 1)));
  call_ = AddLabelled(std::make_unique<CallField>(Rect(10, 1, 25, 2), env), Rect(4, 1, 10, 2),
                      "~C~all:");
  mode_ = AddLabelled(std::make_unique<ModeField>(Rect(38, 1, 44, 2), env), Rect(32, 1, 38, 2),
                      "~M~ode:");
  freq_ = AddLabelled(std::make_unique<FreqField>(Rect(66, 1, 75, 2), env), Rect(60, 1, 66, 2),
                      "~F~req:");
  AddLabelled(masked(Rect(10, 2, 25, 3), "Uuuuuuuuuu"), Rect(4, 2, 10, 3), "~N~ame:");
  time_ = AddLabelled(masked(Rect(38, 2, 45, 3), "99:99"), Rect(32, 2, 38, 3), "~T~ime:");
  date_ = AddLabelled(std::make_unique<DateField>(Rect(66, 2, 76, 3), env), Rect(60, 2, 66, 3),
                      "~D~ate:");
  AddLabelled(masked(Rect(10, 3, 27, 4), "Uuuuuuuuuuuuuuu"), Rect(5, 3, 10, 4), "~Q~TH:");
  AddLabelled(masked(Rect(38, 3, 48, 4), "UUUUUUUU"), Rect(29, 3, 38, 4), "QSL ~V~ia:");
  counter_ = Insert(std::make_unique<QsoCounterPane>(Rect(49, 3, 75, 4)));
  counter_->SetCurrent(recNo_);
  counter_->SetTotal(ctx_.log.NextRecordNo());
  AddLabelled(masked(Rect(10, 4, 15, 5), "999"), Rect(1, 4, 10, 5), "~H~is RST:");
  AddLabelled(masked(Rect(38, 4, 43, 5), "999"), Rect(30, 4, 38, 5), "M~y~ RST:");
  AddLabelled(masked(Rect(66, 4, 69, 5), "U"), Rect(59, 4, 66, 5), "QSL ~S~:");
  AddLabelled(masked(Rect(74, 4, 77, 5), "U"), Rect(71, 4, 74, 5), "~R~:");
  AddLabelled(masked(Rect(10, 5, 15, 6), "UUU"), Rect(3, 5, 10, 6), "Stat~e~:");
  AddLabelled(masked(Rect(38, 5, 55, 6), "ULLLLLLLLLLLLLL"), Rect(30, 5, 38, 6), "C~o~unty:");
  AddLabelled(masked(Rect(66, 5, 79, 6), "UUUUUUUUUUU"), Rect(58, 5, 66, 6), "A~w~ards:");
  AddLabelled(std::make_unique<tui::InputLine>(Rect(10, 6, 79, 7), 80), Rect(2, 6, 10, 7),
              "Remar~k~:");

  Insert(std::make_unique<tui::StaticText>(Rect(1, 7, 79, 8), std::string(78, kHorizontal)));
  // The pane is handed the shared flags, checks and lookup by the context, so after a change to
  // them a redraw is enough.
  workedPane_ = Insert(std::make_unique<WorkedBeforePane>(Rect(2, 8, 79, 10), ctx_.flags,
                                                          ctx_.checks, ctx_.lookup, ctx_.lists));
  Insert(std::make_unique<tui::StaticText>(Rect(1, 10, 79, 11), DividerLine(kDownJunction)));
  bandPane_ =
      Insert(std::make_unique<BandStatusPane>(Rect(3, 11, 46, 14), ctx_.summary, ctx_.checks,
                                              ctx_.flags, ctx_.lookup, ctx_.bands, ctx_.lists));
  dupePane_ = Insert(std::make_unique<DupePane>(Rect(50, 11, 78, 14), ctx_.app, ctx_.log,
                                                ctx_.qslManager, ctx_.flags));
  Insert(std::make_unique<tui::StaticText>(Rect(1, 14, 79, 15), DividerLine(kCross)));
  // Row 14 is left out, because the divider with the cross already covers it.
  for (int r : {11, 12, 13, 15, 16, 17, 18})
    Insert(std::make_unique<tui::StaticText>(Rect(47, r, 48, r + 1), std::string(1, kVertical)));
  zonePane_ = Insert(std::make_unique<ZoneGridPane>(Rect(2, 15, 46, 18), ctx_.summary, ctx_.checks,
                                                    ctx_.flags, ctx_.lookup, ctx_.lists));
  countryPane_ = Insert(std::make_unique<lists_views::CountryPane>(
      Rect(50, 15, 79, 18), ctx_.lookup, ctx_.setup, ctx_.greatCircle));
  Insert(std::make_unique<tui::StaticText>(Rect(1, 18, 79, 19), DividerLine(kUpJunction)));

  Insert(std::make_unique<tui::Button>(Rect(8, 20, 18, 22), "S~a~ve", cmSaveRecord, tui::bfNormal));
  // AfterEvent switches this button's command on and off; the duplicate pane does the same for
  // "Dupe".
  Insert(std::make_unique<tui::Button>(Rect(26, 20, 36, 22), "De~l~ete", cmDeleteRecord,
                                       tui::bfNormal));
  Insert(std::make_unique<tui::Button>(Rect(44, 20, 54, 22), "D~u~pe", cmNextDupe, tui::bfNormal));
  Insert(std::make_unique<tui::Button>(Rect(62, 20, 72, 22), "Esca~p~e", tui::cmCancel,
                                       tui::bfNormal));
}

void QsoEditDialog::ReadControlsIntoForm() { tui::GetRecord(*this, Form(), kEntryDialogLayout); }

void QsoEditDialog::LoadFormIntoControls() { tui::SetRecord(*this, Form(), kEntryDialogLayout); }

// Writes back just the controls whose bytes differ, so a rig update does not disturb the line the
// operator is typing in. Both records have the same layout, so one offset serves for the wanted
// and the present bytes.
void QsoEditDialog::LoadChangedIntoControls() {
  const tui::DataRecord want = tui::WriteRecord(Form(), kEntryDialogLayout);
  tui::DataRecord have(want.size());
  GetData(have);
  std::size_t at = 0;
  FirstThat([&](tui::View& control) {
    const std::size_t n = control.DataSize();
    if (n && !std::equal(want.begin() + at, want.begin() + at + n, have.begin() + at))
      control.SetData(ConstByteSpan(want.data() + at, n));
    // The offset moves on for unchanged controls too, or the next one would be compared with the
    // wrong bytes. Returning false keeps FirstThat going to the last control.
    at += n;
    return false;
  });
}

// Checks the form, not the controls, so a caller that wants the typed text checked reads the
// controls first.
void QsoEditDialog::CheckForm() {
  const EntryForm& f = Form();
  CheckAllFields(f.call, f.mode, f.freq, f.date, f.time, ctx_.bands, ctx_.lists, ctx_.checks);
}

// For a new contact, or one that cannot be read, stored_ stays blank. It has to be refreshed
// whenever recNo_ moves to another stored contact, since Save and Delete take its counts away.
void QsoEditDialog::RememberStored() {
  stored_ = QsoRecord{};
  if (recNo_ >= 1 && recNo_ < ctx_.log.NextRecordNo()) {
    std::string remark;
    if (!ctx_.log.ReadContact(recNo_, stored_, remark)) stored_ = QsoRecord{};
  }
  ShowStoredGrid();
}

void QsoEditDialog::ShowStoredGrid() {
  if (countryPane_ == nullptr) return;
  // Cleared before the early returns, so the grid of the contact shown before does not stay on
  // screen.
  countryPane_->SetGrid({});
  if (recNo_ < 1 || recNo_ >= ctx_.log.NextRecordNo()) return;
  // A stored contact's grid, when an import or the operator gave one.
  KeptFieldStore kept;
  if (!kept.Open(ctx_.log, KeptFieldStore::Access::Read)) return;
  // The lookup is given stored_ as well as the number, so stored_ must be up to date before this
  // method runs.
  if (auto fields = kept.Read(recNo_, stored_))
    if (const KeptField* grid = fields->Find("GRIDSQUARE")) countryPane_->SetGrid(grid->value);
}

void QsoEditDialog::UpdateCounter() {
  counter_->SetCurrent(recNo_);
  // The total includes the place of the new contact: with 250 stored, the last one shows 250 of
  // 251 and a new one 251 of 251.
  counter_->SetTotal(ctx_.log.NextRecordNo());
}

// Rebuilds checks and panes from the form. The country lookup runs first because the band and zone
// panes need the country it finds. The input lines are not written here; each caller follows with
// LoadFormIntoControls.
void QsoEditDialog::LoadIntoDialog() {
  CheckForm();
  const CheckState& c = ctx_.checks;
  if (c.CallValid) LookupCountry();
  if (c.CallValid && ctx_.lookup.found && c.ModeValid && c.FreqValid) ShowBandStatus();
  if (ctx_.lookup.found && c.ModeValid && c.FreqValid) ShowZoneGrid();
  if (c.ModeValid && c.FreqValid) workedPane_->DrawView();
}

void QsoEditDialog::LookupCountry() {
  EntryForm& form = Form();
  CountryCandidates& candidates = countryPane_->Candidates();
  // For a stored "XX1YZ", a change to "XX1YW" keeps the first four characters and the logged
  // country, while "XX2YZ" is looked up by prefix.
  if (NeedsPrefixLookup(form.call, stored_.Call, recNo_, ctx_.log.NextRecordNo()))
    LookupByPrefix(ctx_.countries, form.call, ctx_.lookup, candidates, ctx_.chooser);
  else
    LookupByName(ctx_.countries, form.call, form.country, form.cqZone, form.ituZone, ctx_.lookup,
                 candidates, ctx_.chooser);
  const CountryEntry& current = ctx_.lookup.current;
  // The form's fields have fixed widths, so the texts are cut here; the panes go on using the full
  // entry in the lookup state.
  form.country = current.name.substr(0, EntryFormWidths::Country);
  form.cqZone = current.cqZone.substr(0, EntryFormWidths::Zone);
  form.ituZone = current.ituZone.substr(0, EntryFormWidths::Zone);
  countryPane_->DrawView();
}

void QsoEditDialog::LookupQslManager() {
  // This is the first broadcast of the call field, and its read also hands the new call to
  // LookupCountry, which takes it from the form. CheckDupes in between returns before its own read
  // while a swap is on.
  ReadControlsIntoForm();
  EntryForm& form = Form();
  // Replaces what stood in the field, with an empty text when no manager lookup is set.
  form.qslVia = ctx_.qslManager ? ctx_.qslManager(form.call) : std::string();
  form.qslVia = form.qslVia.substr(0, EntryFormWidths::QslVia);
  LoadFormIntoControls();
}

void QsoEditDialog::CheckDupes() {
  // During a swap the pane holds the contact that was being entered, and a new search would
  // overwrite it.
  if (ctx_.flags.DupeMode) return;
  ReadControlsIntoForm();
  dupePane_->SearchDupes(Form().call, recNo_);
  dupePane_->ShowDupe();
  LoadFormIntoControls();
}

void QsoEditDialog::ShowBandStatus() {
  const CheckState& c = ctx_.checks;
  // The call field sends its broadcast as soon as the call is right, when mode or frequency may
  // still be empty or wrong.
  if (!c.CallValid || !c.ModeValid || !c.FreqValid) return;
  // The country must be set first, because Recount fills the cells from that country's counts.
  bandPane_->SetCountry(ctx_.lookup.current.name, ctx_.lookup.current.continent);
  bandPane_->Recount();
}

void QsoEditDialog::ShowZoneGrid() {
  const CheckState& c = ctx_.checks;
  if (!ctx_.lookup.found || !c.ModeValid || !c.FreqValid) return;
  zonePane_->Recount();
  zonePane_->UpdateZoneFlags();
  countryPane_->DrawView();  // a country without a CQ zone now shows "NA"
}

void QsoEditDialog::DefaultReports() {
  ReadControlsIntoForm();
  ApplyDefaultReports(Form());
  LoadFormIntoControls();
}

// Expects recNo_ to stand at NextRecordNo() already. The rig comes last, so that its frequency and
// mode are not overwritten by the defaults.
void QsoEditDialog::ArriveAtNewContact() {
  NewQsoDefaults(Form(), ctx_.clock, ctx_.setup.switches.AutoDateTime, NewQsoScope::AfterSave);
  ResetEntryState(ctx_);
  stored_ = QsoRecord{};
  ShowStoredGrid();
  TakeRigIntoNewContact();
}

void QsoEditDialog::TakeRigIntoNewContact() {
  // Each new contact follows the rig again until the operator types into the field concerned.
  freqTyped_ = modeTyped_ = false;
  if (!ctx_.rig) return;
  // Noted even when the rig does not answer, so that OnRigStatus reacts to the next change and not
  // to this same status.
  followed_ = ctx_.rig->Latest();
  if (!followed_.answering) return;
  const RigFieldTexts texts = RigFieldTextsFor(followed_.reading, ctx_.bands, ctx_.lists);
  EntryForm& form = Form();
  if (texts.freq) form.freq = *texts.freq;
  if (texts.mode) {
    form.mode = *texts.mode;
    ApplyDefaultReports(form);
  }
}

// Runs after the constructor has put in the rig's values. A field given here replaces the rig's
// and is marked as typed, so later readings leave it alone; an empty one keeps what the form
// holds.
void QsoEditDialog::TakeTypedFields(const TypedFields& fields) {
  EntryForm& form = Form();
  if (!fields.freq.empty()) {
    form.freq = fields.freq.substr(0, EntryFormWidths::Freq);
    freqTyped_ = true;
  }
  if (!fields.mode.empty()) {
    form.mode = fields.mode.substr(0, EntryFormWidths::Mode);
    modeTyped_ = true;
  }
  ApplyDefaultReports(form);
  // Mode and frequency must be checked before the call field is left, or its broadcasts would find
  // them invalid and the band and zone panes would stay empty.
  CheckForm();
}

// Moves a new contact on when others were added to the logbook meanwhile. If it was number 251 and
// two came in, it becomes 253; otherwise a save would write to a number already taken. Comparing
// with nextSeen_ tells that it was new before the additions. A stored contact keeps its number.
void QsoEditDialog::FollowAppends() {
  const std::int32_t next = ctx_.log.NextRecordNo();
  if (recNo_ == nextSeen_ && next > nextSeen_) {
    recNo_ = next;
    UpdateCounter();
  }
  nextSeen_ = next;
}

void QsoEditDialog::OnRigStatus(const RigStatus& status) {
  FollowAppends();
  // Only while this dialog is in front: under a notice or a country choice
  // the fields wait until it closes.
  if (!IsNew() || status == followed_ || ctx_.app.TopView() != this) return;
  // Noted once it is accepted: a status put off while a notice was open still differs from
  // followed_ and is taken at a later call.
  followed_ = status;
  if (status.answering) FollowRig(status);
}

void QsoEditDialog::FollowRig(const RigStatus& status) {
  const RigFieldTexts texts = RigFieldTextsFor(status.reading, ctx_.bands, ctx_.lists);
  // Compares with the control, because the form may lag behind what is on screen.
  const bool freq = !freqTyped_ && texts.freq && *texts.freq != freq_->Data();
  const bool mode = !modeTyped_ && texts.mode && *texts.mode != mode_->Data();
  if (!freq && !mode) return;
  // Without this read, writing the form back would undo what was typed in the other fields.
  ReadControlsIntoForm();
  EntryForm& form = Form();
  // What leaving a typed field runs, in its order, but without a notice:
  // the save check tells of a frequency in no band.
  if (freq) {
    form.freq = *texts.freq;
    if (RunFieldCheck(EntryField::Freq, form.freq, ctx_.bands, ctx_.lists, ctx_.checks)) {
      ShowZoneGrid();
      ShowBandStatus();
    }
  }
  if (mode) {
    form.mode = *texts.mode;
    if (RunFieldCheck(EntryField::Mode, form.mode, ctx_.bands, ctx_.lists, ctx_.checks)) {
      ShowBandStatus();
      ShowZoneGrid();
      ApplyDefaultReports(form);
    }
  }
  LoadChangedIntoControls();
  // No event goes through HandleEvent for a rig update, so its closing work is done here.
  AfterEvent();
}

void QsoEditDialog::NoteTyping(const std::string& freqBefore, const std::string& modeBefore) {
  // The rig writes only from the idle hook, never while a key is handled,
  // so a change here is the operator's.
  if (!IsNew()) return;
  // Typing the old text back later does not clear the flag; the next new contact does.
  if (freq_->Data() != freqBefore) freqTyped_ = true;
  if (mode_->Data() != modeBefore) modeTyped_ = true;
}

// Works in a fixed order: check, refuse if incomplete, store, correct the statistics, then move on
// to the next contact. Up to the store, a return leaves the logbook's record and the counts
// untouched.
void QsoEditDialog::Save() {
  ReadControlsIntoForm();
  CheckForm();
  EntryForm& form = Form();
  const CheckState& c = ctx_.checks;
  if (c.CallValid) {
    // A save can come without the call field having been left, so a new or changed call is looked
    // up here; otherwise the country might belong to an earlier call.
    if (NeedsPrefixLookup(form.call, stored_.Call, recNo_, ctx_.log.NextRecordNo()))
      LookupByPrefix(ctx_.countries, form.call, ctx_.lookup, countryPane_->Candidates(),
                     ctx_.chooser);
    countryPane_->DrawView();
  }
  // The values are positional and must follow the member order of SaveConditions.
  SaveConditions ok{c.CallValid, ctx_.lookup.found, c.ModeValid,
                    c.FreqValid, c.DateValid,       c.TimeValid};
  if (!ok.All()) {
    ui::NoticeBox(ctx_.app, "ERROR!", IncompleteRecordText(ok), hcIncompleteRecord);
    LoadFormIntoControls();
    return;
  }
  // The lookup may have asked the operator, while contacts came in.
  FollowAppends();
  // Worked out before the deleted bit is cleared below, and after FollowAppends may have moved
  // recNo_. A new contact and one marked deleted are not in the counts, so for them nothing is
  // taken out later.
  const bool countedBefore = (form.recFlags & kDeletedBit) == 0 && recNo_ < ctx_.log.NextRecordNo();
  // Stored first, counted once on disk (summary_update.h): a save that
  // fails leaves the statistics as they were.
  const EntryForm typed = form;
  TakeLookedUpCountry(ctx_.lookup, form);
  // Saving a deleted contact brings it back.
  form.recFlags = static_cast<std::uint8_t>(form.recFlags & ~kDeletedBit);
  FollowEdit(ctx_.log, recNo_, stored_, form);
  if (!ctx_.log.StoreQso(form, recNo_)) {
    form = typed;
    ui::NoticeBox(ctx_.app, "ERROR", StoreFailureText(ctx_.log.LogPath()), hcQsoEditDialog);
    LoadFormIntoControls();
    return;
  }
  SummaryContext summary = ctx_.Summary();
  AddContactCounts(summary, form);
  // stored_ is still the version before this save, the one that was counted. RememberStored must
  // therefore not run any earlier.
  if (countedBefore) RemoveContactCounts(summary, stored_);
  // Called before recNo_ moves on, while it is still the number of the contact just stored.
  if (ctx_.saved) ctx_.saved(recNo_);

  // Leaves by one of three ways: back to the contact held in the duplicate pane, on to the next
  // stored one, or to a new contact. After saving number 250 of 250, recNo_ becomes 251, which
  // equals NextRecordNo(), and a new contact starts.
  if (ctx_.flags.DupeMode) {
    // The contact that was being entered comes back exactly as it was typed
    // (reading it again, or preparing a new one, would throw that away).
    dupePane_->FindNextDupe(form, recNo_);
    RememberStored();
  } else if (++recNo_ < ctx_.log.NextRecordNo() && ReadContactOrTell(form)) {
    RememberStored();
  } else {
    ArriveAtNewContact();
  }
  LoadIntoDialog();
  UpdateCounter();
  // FollowAppends moves a new contact on if its number equals nextSeen_, so the two have to agree
  // again after the save has lengthened the logbook.
  nextSeen_ = ctx_.log.NextRecordNo();
  LoadFormIntoControls();
  // The next contact starts at its call, wherever the save was pressed from.
  call_->Focus();
}

// The record stays in the logbook: it is stored again with the deleted bit set, and its counts are
// taken out. A contact that is not complete is not stored.
void QsoEditDialog::Delete() {
  ReadControlsIntoForm();
  CheckForm();
  EntryForm& form = Form();
  const CheckState& c = ctx_.checks;
  SaveConditions ok{c.CallValid, ctx_.lookup.found, c.ModeValid,
                    c.FreqValid, c.DateValid,       c.TimeValid};
  if (ok.All()) {
    // Must be taken before the bit is set, or no contact would look counted.
    const bool countedBefore =
        (form.recFlags & kDeletedBit) == 0 && recNo_ < ctx_.log.NextRecordNo();
    const std::uint8_t flagsBefore = form.recFlags;
    form.recFlags = static_cast<std::uint8_t>(form.recFlags | kDeletedBit);
    FollowEdit(ctx_.log, recNo_, stored_, form);
    if (!ctx_.log.StoreQso(form, recNo_)) {
      // The flag byte is put back, so the form does not show a deletion that was not stored.
      form.recFlags = flagsBefore;
      ui::NoticeBox(ctx_.app, "ERROR", StoreFailureText(ctx_.log.LogPath()), hcQsoEditDialog);
      LoadFormIntoControls();
      return;
    }
    if (countedBefore) {
      SummaryContext summary = ctx_.Summary();
      RemoveContactCounts(summary, stored_);
    }
    if (ctx_.flags.DupeMode) {
      // As after a save: the held-back contact returns as it was typed.
      dupePane_->FindNextDupe(form, recNo_);
      RememberStored();
    } else if (++recNo_ < ctx_.log.NextRecordNo() && ReadContactOrTell(form)) {
      RememberStored();
    } else {
      form.call.clear();
      stored_ = QsoRecord{};
      TakeRigIntoNewContact();
    }
    LoadIntoDialog();
    UpdateCounter();
  }
  nextSeen_ = ctx_.log.NextRecordNo();
  LoadFormIntoControls();
}

// The controls are read first, so the text typed so far travels into the pane and comes back with
// the next swap. The number is exchanged too, so stored_ and the counter have to follow.
void QsoEditDialog::NextDupe() {
  ReadControlsIntoForm();
  dupePane_->FindNextDupe(Form(), recNo_);
  RememberStored();
  UpdateCounter();
  LoadIntoDialog();
  LoadFormIntoControls();
}

// False sends Save and Delete on to a new contact. Step reads for itself instead, because there a
// failure returns to the contact shown before.
bool QsoEditDialog::ReadContactOrTell(EntryForm& form) {
  if (ctx_.log.ReadQso(form, recNo_, ctx_.qslManager)) return true;
  ui::NoticeBox(ctx_.app, "ERROR", ReadFailureText(ctx_.log.LogPath(), recNo_), hcQsoEditDialog);
  recNo_ = ctx_.log.NextRecordNo();  // a new contact, never the one not read
  return false;
}

// Moves to another contact without saving, so unsaved typing is lost. True means the key was used;
// false leaves it to the caller, also at either end of the logbook.
bool QsoEditDialog::Step(KeyCode key) {
  const std::int32_t next = ctx_.log.NextRecordNo();
  const std::int32_t from = recNo_;
  switch (key) {
    case KeyCode::Up:
      if (recNo_ >= next) return false;
      ++recNo_;
      break;
    case KeyCode::Down:
      if (recNo_ <= 1) return false;
      --recNo_;
      break;
    case KeyCode::PgUp:
      // With no stored contact, the line below would give number 0.
      if (next <= 1) return false;
      // Stops at the last stored contact and does not run into the new one. With NextRecordNo() at
      // 251, number 100 goes to 200, and 151 goes to 250 instead of 251.
      recNo_ = next - 100 > recNo_ ? recNo_ + 100 : next - 1;
      break;
    case KeyCode::PgDn:
      if (next <= 1) return false;
      // Number 101 goes to 1, and so does each one below it.
      recNo_ = recNo_ > 100 ? recNo_ - 100 : 1;
      break;
    default:
      return false;
  }
  if (recNo_ < next) {
    if (!ctx_.log.ReadQso(Form(), recNo_, ctx_.qslManager)) {
      // The dialog stays on the contact it showed, as it was.
      ui::NoticeBox(ctx_.app, "ERROR", ReadFailureText(ctx_.log.LogPath(), recNo_),
                    hcQsoEditDialog);
      recNo_ = from;
      return true;
    }
    RememberStored();
  } else {
    ArriveAtNewContact();
  }
  LoadIntoDialog();
  LoadFormIntoControls();
  // Posted, not called: the search reads the controls and runs as an event of its own, after they
  // have been loaded.
  ctx_.app.PutEvent(tui::Event::MakeCommand(cmCheckDupes));
  UpdateCounter();
  return true;
}

void QsoEditDialog::AfterEvent() {
  // A new contact has nothing to delete, and a deleted one is not deleted twice.
  if (IsNew() || (Form().recFlags & kDeletedBit))
    ctx_.app.DisableCommand(cmDeleteRecord);
  else
    ctx_.app.EnableCommand(cmDeleteRecord);
  if (ctx_.checks.ModeValid && ctx_.checks.FreqValid) workedPane_->DrawView();
  deleted_->SetDeleted(Form().recFlags);
}

void QsoEditDialog::HandleEvent(tui::Event& event) {
  FollowAppends();
  // Remembered now, because the base class may clear the event. The two texts are taken before it
  // as well, so that NoteTyping can see what the key changed.
  const bool key = event.what == tui::EventKind::KeyDown;
  const std::string freqBefore = key ? freq_->Data() : std::string();
  const std::string modeBefore = key ? mode_->Data() : std::string();
  // The focused line gets the key first; the stepping keys below act on what it left over.
  tui::Dialog::HandleEvent(event);
  if (key) NoteTyping(freqBefore, modeBefore);
  switch (event.what) {
    case tui::EventKind::Command:
      switch (event.message.command) {
        case cmSaveRecord:
          Save();
          ClearEvent(event);
          break;
        case cmDeleteRecord:
          Delete();
          ClearEvent(event);
          break;
        case cmNextDupe:
          NextDupe();
          ClearEvent(event);
          break;
        // Step posts this as a command, while the call field sends it as a broadcast, so it is
        // handled under both kinds.
        case cmCheckDupes:
          CheckDupes();
          ClearEvent(event);
          break;
        case cmKeptFields:
          // The contact as stored: what was typed since is not in it.
          if (ctx_.keptFields) ctx_.keptFields(recNo_);
          ClearEvent(event);
          break;
        default:
          break;
      }
      break;
    case tui::EventKind::Broadcast:
      switch (event.message.command) {
        case cmLookupQslManager:
          LookupQslManager();
          ClearEvent(event);
          break;
        case cmCheckDupes:
          CheckDupes();
          ClearEvent(event);
          break;
        case cmLookupCountry:
          LookupCountry();
          ClearEvent(event);
          break;
        case cmShowBandStatus:
          ShowBandStatus();
          ClearEvent(event);
          break;
        case cmShowZoneGrid:
          ShowZoneGrid();
          ClearEvent(event);
          break;
        case cmDefaultReports:
          DefaultReports();
          ClearEvent(event);
          break;
        default:
          break;
      }
      break;
    case tui::EventKind::KeyDown:
      if (event.key.mods == 0 && Step(event.key.code)) {
        ClearEvent(event);
      } else if (event.key.code == KeyCode::Char && (event.key.mods & kModAlt) != 0 &&
                 event.key.ch == 'g') {
        ClearEvent(event);
        ctx_.app.PutEvent(tui::Event::MakeCommand(cmKeptFields));
      }
      break;
    default:
      // Also the way out for an event that was used up above; AfterEvent is then skipped.
      return;
  }
  AfterEvent();
}

void OpenNewQsoTyped(EntryContext& ctx, const TypedFields& fields) {
  ResetEntryState(ctx);
  // Switched off before the dialog is built, since its constructor may find a duplicate and switch
  // it on again.
  ctx.app.DisableCommand(cmNextDupe);
  ctx.app.DisableCommand(cmDeleteRecord);
  EntryForm& form = ctx.log.Form();
  NewQsoDefaults(form, ctx.clock, ctx.setup.switches.AutoDateTime, NewQsoScope::WholeForm);
  // Must be in the form before the dialog is built, because the constructor searches duplicates by
  // this call.
  form.call = fields.call.substr(0, EntryFormWidths::Call);
  QsoEditDialog dialog(ctx, ctx.log.NextRecordNo());  // takes in the rig's values
  dialog.TakeTypedFields(fields);                     // which the typed ones replace
  dialog.Call()->Focus();
  dialog.LoadFormIntoControls();
  // The call field checks itself as the operator leaves it; the Tab reaches
  // it once the dialog runs, so what the check opens shows over the dialog.
  KeyInput tab;
  tab.code = KeyCode::Tab;
  ctx.app.PutEvent(tui::Event::MakeKey(tab));
  ctx.app.ExecDialog(dialog);
}

// n is either NextRecordNo(), for which the defaults are prepared here, or a stored contact that
// the caller has already read into the form.
void OpenQsoEditor(EntryContext& ctx, std::int32_t n) {
  ResetEntryState(ctx);
  ctx.app.DisableCommand(cmNextDupe);
  if (n == ctx.log.NextRecordNo()) {
    NewQsoDefaults(ctx.log.Form(), ctx.clock, ctx.setup.switches.AutoDateTime,
                   NewQsoScope::WholeForm);
    ctx.app.DisableCommand(cmDeleteRecord);
  }
  QsoEditDialog dialog(ctx, n);
  dialog.Call()->Focus();
  // Unlike the typed opening, no Tab is posted here, so the checks, the country lookup and the
  // panes are brought up directly.
  dialog.LoadIntoDialog();
  dialog.LoadFormIntoControls();
  ctx.app.ExecDialog(dialog);
}

}  // namespace kelvo
