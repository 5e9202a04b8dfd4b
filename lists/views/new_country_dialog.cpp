/*
 * Lets the operator enter a country, checks it, adds it to the list in memory and writes the list
 * to disk. The entry points prefill a record and run the dialog on it; the add command reads the
 * lines back, and only a passed check changes the list. The outcome travels through the dialog's
 * added flag and stored entry rather than through the command that ended it. One layout serves
 * both filling and reading the lines, so its order and that of the field table must agree.
 */
#include "lists/views/new_country_dialog.h"

#include <memory>

#include "lists/new_country_check.h"
#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/data_record.h"
#include "tui/static_text.h"
#include "ui/masked_input_line.h"
#include "ui/message_panel.h"
#include "ui/notice_box.h"

namespace kelvo::lists_views {

namespace {

// A one-row control at (column, row) of the given width.
tui::Rect At(int x, int y, int width, int height = 1) {
  // Callers give a size, but the rectangle takes its far corner: column 5, row 6, width 6 becomes
  // (5, 6, 11, 7).
  return tui::Rect(x, y, x + width, y + height);
}

struct FieldLayout {
  int lineX, lineY, lineWidth;
  const char* mask;
  int labelX, labelY, labelWidth;
  const char* label;
};

// In the order of the data record.
constexpr FieldLayout kFields[] = {
    {5, 6, 6, "UUUU", 4, 5, 7, "P~r~efix 1"},
    {16, 6, 6, "UUUU", 15, 5, 8, "Pre~f~ix 2"},
    {27, 6, 18, "UXXXXXXXXXXXXXXXXXXXX", 26, 5, 27, "~C~ountry Name"},
    {48, 6, 13, "UXXXXXXXXXXXX", 47, 5, 7, "Regio~n~"},
    {6, 9, 4, "UU", 3, 8, 12, "C~o~ntynent"},
    {17, 9, 4, "99", 14, 8, 10, "Zone ~I~TU"},
    {27, 9, 4, "99", 26, 8, 5, "C~Q~"},
    {35, 9, 7, "#####", 34, 8, 9, "La~t~itude"},
    {48, 9, 8, "######", 47, 8, 10, "Lon~g~itude"},
};

// The record of the lines: the fields of a country in the order of its row.
constexpr auto kCountryLayout = [](auto& rec, auto& e) {
  // Must follow the order of kFields, where ITU comes before CQ; changing one order alone would
  // put values into the wrong lines.
  rec.Str(e.prefixFrom, kPrefixWidth)
      .Str(e.prefixTo, kPrefixWidth)
      .Str(e.name, kCountryNameWidth)
      .Str(e.region, kRegionWidth)
      .Str(e.continent, kContinentWidth)
      .Str(e.ituZone, kZoneWidth)
      .Str(e.cqZone, kZoneWidth)
      .Str(e.latitude, kLatitudeWidth)
      .Str(e.longitude, kLongitudeWidth);
};

void InsertField(tui::Dialog& d, const FieldLayout& f) {
  // The line goes in first because its label needs a pointer to it. The dialog takes over the
  // line, so this pointer does not own it.
  auto* line =
      d.Insert(std::make_unique<ui::MaskedInputLine>(At(f.lineX, f.lineY, f.lineWidth), f.mask));
  d.Insert(std::make_unique<tui::Label>(At(f.labelX, f.labelY, f.labelWidth), f.label, line));
}

}  // namespace

NewCountryDialog::NewCountryDialog(CountryDialogContext& context, bool offerSkipAll)
    : tui::Dialog(tui::Rect(0, 0, 64, 18), "New Country"), context_(context) {
  AddOptions(tui::ofCentered);
  SetHelpCtx(hcAddCountry);
  Insert(std::make_unique<tui::StaticText>(At(5, 4, 4), "From"));
  InsertField(*this, kFields[0]);
  Insert(std::make_unique<tui::StaticText>(At(16, 4, 2), "To"));
  for (std::size_t i = 1; i < std::size(kFields); ++i) InsertField(*this, kFields[i]);
  Insert(
      std::make_unique<tui::StaticText>(At(12, 12, 47), "Please Make Sure The Data is Correct !"));
  Insert(std::make_unique<tui::Button>(At(13, 15, 13, 2), "~A~dd/Save", cmAddSaveCountry,
                                       tui::bfNormal));
  Insert(
      std::make_unique<tui::Button>(At(37, 15, 10, 2), "Esca~p~e", tui::cmCancel, tui::bfNormal));
  if (offerSkipAll)
    Insert(
        std::make_unique<tui::Button>(At(49, 15, 13, 2), "S~k~ip All", tui::cmNo, tui::bfNormal));
}

void NewCountryDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  // Add/Save has its own command instead of one that closes the dialog, so a refused entry leaves
  // it open for correction.
  if (event.IsCommand(cmAddSaveCountry)) {
    ClearEvent(event);
    AddAndSave();
  }
}

void NewCountryDialog::AddAndSave() {
  CountryEntry entry;
  tui::GetRecord(*this, entry, kCountryLayout);
  bool found = false;
  // The check reorders and pads only this local entry, so after a failure the lines still show
  // what was typed. The local flag is not passed on; callers ask Added() instead.
  if (!CheckNewCountry(context_.app, entry, found)) return;
  context_.list.AddCountry(entry);
  // Recorded before the save, so a country whose file could not be written still counts as added.
  entry_ = entry;
  added_ = true;

  // The lambda bounds the life of the panel object: it ends once the save returns, before any
  // error notice opens.
  const bool saved = [&] {
    auto panel = ui::OpenMessagePanel(context_.app, 10, 9, 70, 15, "Message",
                                      "\nSaveing The DXCC Country Lis\nPlease Wait\n");
    return SaveCountryList(context_.list, context_.programDirectory);
  }();
  // The country stays in the list for this run either way; the operator
  // must know that the file does not hold it.
  if (!saved)
    ui::NoticeBox(context_.app, "ERROR!", "DXCC.LST Could Not Be Written~", tui::hcNoContext);
  // A successful add ends with the same command as Escape, so the result of the modal run cannot
  // tell them apart.
  EndModal(tui::cmCancel);
}

// On failure `found` is left alone, never cleared, so the caller must set its starting value.
bool CheckNewCountry(tui::Application& app, CountryEntry& entry, bool& found) {
  NewCountryCheck check = CheckNewCountryFields(entry);
  if (check.Passed()) {
    found = true;
    return true;
  }
  ui::NoticeBox(app, "ERROR!", check.Message(), tui::hcNoContext);
  return false;
}

namespace {

// Runs the dialog on `record` (prefilled); a country that was added
// replaces the record.
NewCountryAnswer RunNewCountryDialog(CountryDialogContext& context, NewCountryDialog& dialog,
                                     CountryEntry& record) {
  tui::SetRecord(dialog, record, kCountryLayout);
  const tui::Command ended = context.app.ExecDialog(dialog);
  // The added flag is tested before the ending command, since an add also ends with cmCancel.
  // Without an add the record keeps its prefill.
  if (!dialog.Added())
    return ended == tui::cmNo ? NewCountryAnswer::SkipAll : NewCountryAnswer::Escaped;
  record = dialog.AddedEntry();
  return NewCountryAnswer::Added;
}

}  // namespace

bool OpenAddCountryDialog(CountryDialogContext& context, std::string_view key, CountryEntry& slot) {
  // After Escape this prefill is what the slot still holds, and LookupByPrefix then makes it the
  // current country with found false.
  slot = PrefillNewCountry(key);
  NewCountryDialog dialog(context);
  return RunNewCountryDialog(context, dialog, slot) == NewCountryAnswer::Added;
}

NewCountryAnswer AskNewCountryOrSkipAll(CountryDialogContext& context, std::string_view key,
                                        CountryEntry& slot) {
  slot = PrefillNewCountry(key);
  NewCountryDialog dialog(context, true);
  return RunNewCountryDialog(context, dialog, slot);
}

void AddCountryCommand(CountryDialogContext& context, CountryLookupState& state) {
  NewCountryDialog dialog(context);
  if (!context.app.ValidView(&dialog)) {
    ui::NoticeBox(context.app, "ERROR!",
                  "Free Memory Warning - Safety Pool Reached~~Can not Display Dialog~",
                  hcFreeMemory);
    return;
  }
  // Written only once the dialog is known to be valid, so the refusal above leaves the current
  // country alone. An empty key yields no prefixes, and after Escape the state keeps this "UnKnown
  // Country" entry.
  state.current = PrefillNewCountry("");
  // Only a passed check sets the found flag; Escape leaves it as it was.
  if (RunNewCountryDialog(context, dialog, state.current) == NewCountryAnswer::Added)
    state.found = true;
}

}  // namespace kelvo::lists_views
