// The record edit dialog: one contact at a time, new at the append
// position or an existing one, with saving, deleting, stepping through the
// logbook and the swap with the latest other contact of the same call.
#pragma once

#include <cstdint>
#include <string>

#include "entry/views/dupe_pane.h"
#include "entry/views/entry_context.h"
#include "entry/views/entry_fields.h"
#include "entry/views/status_panes.h"
#include "logbook/qso_record.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "rig/rig_feed.h"
#include "tui/dialog.h"
#include "ui/masked_input_line.h"

namespace kelvo {

namespace lists_views {
class CountryPane;
}

// With a rig, a new contact takes the rig's frequency and mode when it is
// prepared, and its two fields follow the rig until the operator types
// into them; an existing contact is never changed by the rig.
// The fields a new contact is opened with, as if the operator had typed
// them (a DX spot's call, frequency and mode).
struct TypedFields {
  std::string call;
  std::string freq;
  std::string mode;
};

class QsoEditDialog : public tui::Dialog, public RigWatcher {
 public:
  // Builds the dialog on contact `recNo`; the shared form already holds it
  // (or the defaults of a new contact, which then take the rig's values).
  QsoEditDialog(EntryContext& ctx, std::int32_t recNo);
  ~QsoEditDialog() override;

  std::int32_t RecNo() const { return recNo_; }
  // Runs the checks over the form and brings the panes up to date after
  // the form received another contact.
  void LoadIntoDialog();
  void LoadFormIntoControls();

  // On a new contact: the frequency and mode given (an empty one keeps the
  // form's) count as typed, so the rig no longer writes them; their
  // default reports are filled and the checks run over the form.
  void TakeTypedFields(const TypedFields& fields);

  void HandleEvent(tui::Event& event) override;
  void OnRigStatus(const RigStatus& status) override;

  CallField* Call() const { return call_; }
  DupePane* Dupes() const { return dupePane_; }
  QsoCounterPane* Counter() const { return counter_; }
  DeletedMarker* Marker() const { return deleted_; }

 private:
  void BuildControls();
  template <class T>
  T* AddLabelled(std::unique_ptr<T> control, const tui::Rect& labelBounds, const char* label);

  EntryForm& Form() { return ctx_.log.Form(); }
  bool IsNew() const { return recNo_ == ctx_.log.NextRecordNo(); }
  // Contacts appended behind the dialog's back (logged from WSJT-X while a
  // new contact is being typed) move a new contact to the new end of the
  // logbook, so that saving it appends rather than overwrites.
  void FollowAppends();
  void ReadControlsIntoForm();
  void CheckForm();
  // Keeps the dialog's own copy of the stored contact it now shows.
  void RememberStored();
  // The country pane's bearing to the stored contact's grid square, when
  // it has one kept.
  void ShowStoredGrid();
  // Reads contact recNo_ into `form`; one that cannot be read is told, and
  // the dialog moves to a new contact instead (false).
  bool ReadContactOrTell(EntryForm& form);
  void UpdateCounter();

  void LookupCountry();
  void LookupQslManager();
  void CheckDupes();
  void ShowBandStatus();
  void ShowZoneGrid();
  void DefaultReports();
  void Save();
  void Delete();
  void NextDupe();
  bool Step(KeyCode key);
  void ArriveAtNewContact();
  void AfterEvent();
  // A new contact takes the rig's frequency and mode into the form, and
  // both fields follow the rig again.
  void TakeRigIntoNewContact();
  // The rig moved: the fields not typed into take its values and are
  // checked as if typed, and the panes follow.
  void FollowRig(const RigStatus& status);
  // Marks the frequency and mode fields typed into when a key changed them.
  void NoteTyping(const std::string& freqBefore, const std::string& modeBefore);
  // Sets only the controls whose data differ from the form, so a field
  // being edited keeps its cursor.
  void LoadChangedIntoControls();

  EntryContext& ctx_;
  std::int32_t recNo_;
  std::int32_t nextSeen_;  // NextRecordNo when the dialog last looked
  // The stored version of contact recNo_, as read when the dialog arrived
  // on it; other reads of the logbook do not touch it.
  QsoRecord stored_;

  QsoCounterPane* counter_ = nullptr;
  DupePane* dupePane_ = nullptr;
  lists_views::CountryPane* countryPane_ = nullptr;
  BandStatusPane* bandPane_ = nullptr;
  ZoneGridPane* zonePane_ = nullptr;
  WorkedBeforePane* workedPane_ = nullptr;
  DeletedMarker* deleted_ = nullptr;
  CallField* call_ = nullptr;
  ModeField* mode_ = nullptr;
  FreqField* freq_ = nullptr;
  DateField* date_ = nullptr;
  ui::MaskedInputLine* time_ = nullptr;

  // Following the rig (on a new contact only).
  bool freqTyped_ = false;
  bool modeTyped_ = false;
  RigStatus followed_;  // the rig status last taken in
};

// Runs the dialog on contact n and returns when the operator leaves it. For
// an existing contact (n < NextRecordNo) the shared form already holds it;
// at NextRecordNo the dialog prepares a new contact.
void OpenQsoEditor(EntryContext& ctx, std::int32_t n);

// Runs the dialog on a new contact that starts from the defaults (and the
// rig's values) with these fields typed in (each cut to its width; an empty
// frequency or mode keeps the form's), their default reports filled,
// and the call left as by Tab: its check runs and, when it holds, the QSL
// manager, duplicates, country and panes follow, all over the open dialog.
void OpenNewQsoTyped(EntryContext& ctx, const TypedFields& fields);

}  // namespace kelvo
