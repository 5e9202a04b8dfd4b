/*
 * Lets the operator pick one of several matching countries with radio buttons. A fresh dialog is
 * built for each attempt, while the selection lives in the caller's state and so carries over from
 * one attempt, or one call, to the next.
 */
#include "lists/views/country_select_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/data_record.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace kelvo::lists_views {

namespace {

constexpr const char* kHeading = "Country, Contynent, Zone CQ, ITU ";

// The record of the candidate buttons: the 0-based chosen slot.
constexpr auto kSelectionLayout = [](auto& rec, auto& state) { rec.Word(state.selection); };

struct SelectDialog {
  tui::Dialog dialog{tui::Rect(12, 3, 68, 21), "Country Select"};
  tui::RadioButtons* buttons = nullptr;

  explicit SelectDialog(const CountryCandidates& candidates) {
    dialog.SetHelpCtx(hcCountrySelect);
    int headingWidth = static_cast<int>(std::string(kHeading).size());
    dialog.Insert(
        std::make_unique<tui::StaticText>(tui::Rect(7, 3, 7 + headingWidth, 4), kHeading));
    std::vector<std::string> labels;
    // Labels all eight slots, the unfilled ones too, so a button without a real candidate can be
    // selected; the loop in ChooseCountry deals with that.
    for (const CountryEntry& slot : candidates.slots) labels.push_back(CandidateLabel(slot));
    buttons = dialog.Insert(std::make_unique<tui::RadioButtons>(tui::Rect(7, 4, 50, 12), labels));
    dialog.Insert(std::make_unique<tui::Button>(tui::Rect(12, 15, 22, 17), "~A~ccept", tui::cmOK,
                                                tui::bfDefault));
    dialog.Insert(std::make_unique<tui::Button>(tui::Rect(36, 15, 46, 17), "Esca~p~e",
                                                tui::cmCancel, tui::bfNormal));
  }
};

}  // namespace

std::string CandidateLabel(const CountryEntry& slot) {
  return slot.name + " " + slot.continent + " " + slot.cqZone + " " + slot.ituZone;
}

std::size_t ChooseCountry(tui::Application& app, const CountryCandidates& candidates,
                          CountrySelectState& state) {
  int real = static_cast<int>(std::min(candidates.count, kCandidateSlots));
  tui::Command result;
  // With three matches, selections 0 to 2 end the loop and an accepted 5 opens the dialog again.
  // Cancel ends it with any selection.
  do {
    SelectDialog select(candidates);
    result = tui::ExecWithRecord(app, select.dialog, state, kSelectionLayout);
  } while (state.selection >= real && result != tui::cmCancel);
  // Turns the 0-based button into a 1-based slot, so the result is never kNoCountryChosen.
  return static_cast<std::size_t>(state.selection) + 1;
}

}  // namespace kelvo::lists_views
