/*
 * Shows received spots as a scrolling list and rebuilds that list whenever its data goes stale.
 * Reload is the one path that fills it: it takes the spot list from the context, classifies and
 * filters each entry, formats a text per row and hands both vectors to the row viewer, which only
 * draws them. The constructor, the idle-time Update, the filter buttons and a logged contact all
 * end up there. The spot list's generation and the clock reading of the last Reload decide whether
 * Update has work to do.
 */
#include "spots/views/spots_window.h"

#include <algorithm>

#include "platform/text.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace kelvo::spots_views {

namespace {

// The cut at 70 characters falls on the line state, as the fixed part is far shorter: "DX Spots -
// Needed Only" and " - " take 25, leaving 45 for the state.
std::string TitleFor(bool neededOnly, const std::string& lineState) {
  constexpr std::size_t kLongest = 70;
  std::string title = neededOnly ? "DX Spots - Needed Only" : "DX Spots - All";
  if (!lineState.empty()) title += " - " + lineState;
  if (title.size() > kLongest) title.resize(kLongest);
  return title;
}

}  // namespace

tui::Role SpotRole(SpotStatus status) {
  switch (status) {
    case SpotStatus::NewCountry:
      return tui::Role::SpotNewCountry;
    case SpotStatus::NewBand:
      return tui::Role::SpotNewBand;
    case SpotStatus::NewMode:
      return tui::Role::SpotNewMode;
    case SpotStatus::NotConfirmed:
      return tui::Role::SpotNotConfirmed;
    case SpotStatus::Worked:
    case SpotStatus::Unknown:
      break;
  }
  // The switch has no default, so a compiler can warn when a new status is left without a role.
  return tui::Role::SpotText;
}

std::uint8_t SpotColour(SpotStatus status) {
  // The spot roles are alike in every scheme.
  return tui::ColorOf(tui::Scheme::Gray, SpotRole(status));
}

// Where a spot came from: the DX cluster, or a decode of WSJT-X.
std::string SourceOf(const SpotLine& line) {
  return line.spotter == "WSJT-X" ? line.spotter : std::string("DXC");
}

std::string SpotHeaderText() {
  return PadLeft("Freq", 10) + " " + PadRight("Call", 11) + " " + PadRight("Country", 16) + " " +
         PadRight("Bnd", 3) + " " + PadRight("Mode", 6) + " " + PadRight("Status", 11) + " " +
         PadRight("Source", 6) + " " + PadLeft("Age", 4);
}

// The widths must match those in SpotHeaderText, or the columns drift from their headings. Fields
// of 10, 11, 16, 3, 6, 11, 6 and 4 with seven blanks make 74 characters, inside the 76 columns of
// the list.
std::string SpotRowText(const ClassifiedSpot& spot, const BandTable& bands,
                        const std::string& age) {
  // Band 0 stands for no band and leaves the column blank; the table is not asked for it.
  std::string band = spot.band != 0 ? bands.Row(spot.band).name : "";
  return PadLeft(SpotKhzText(spot.line.hz), 10) + " " + PadRight(spot.line.call, 11) + " " +
         PadRight(spot.country, 16) + " " + PadRight(band, 3) + " " + PadRight(spot.mode.name, 6) +
         " " + PadRight(std::string(StatusText(spot.status)), 11) + " " +
         PadRight(SourceOf(spot.line), 6) + " " + PadLeft(age, 4);
}

SpotRows::SpotRows(const tui::Rect& bounds) : tui::ListViewer(bounds, 1, nullptr, nullptr) {}

// Both vectors must have the same length and order: Draw checks an item against spots_ only, then
// indexes texts_ with it.
void SpotRows::SetSpots(std::vector<ClassifiedSpot> spots, std::vector<std::string> texts,
                        bool neededOnly) {
  spots_ = std::move(spots);
  texts_ = std::move(texts);
  neededOnly_ = neededOnly;
  SetRange(static_cast<int>(spots_.size()));
  DrawView();
}

std::string SpotRows::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(texts_.size())) return {};
  return texts_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxLen));
}

void SpotRows::Draw(tui::Canvas& canvas) {
  const int width = Size().x;
  const std::uint8_t blank = Color(tui::Role::SpotText);
  canvas.Fill(tui::Rect(0, 0, width, Size().y), ' ', blank);
  if (spots_.empty()) {
    canvas.Text(1, 0, neededOnly_ ? "No needed spots." : "No spots received.", blank);
    return;
  }
  for (int y = 0; y < Size().y; ++y) {
    const int item = TopItem() + y;
    if (item >= static_cast<int>(spots_.size())) break;
    const ClassifiedSpot& spot = spots_[static_cast<std::size_t>(item)];
    // The inverted colour needs the list itself to hold the focus; while a button has it, the row
    // keeps its status's colour.
    const bool focused = item == Focused() && GetState(tui::sfFocused);
    const std::uint8_t attr = Color(focused ? tui::Role::SpotFocused : SpotRole(spot.status));
    // Filling first carries the colour to the right edge, past the end of the text.
    canvas.Fill(tui::Rect(0, y, width, y + 1), ' ', attr);
    canvas.Text(0, y, texts_[static_cast<std::size_t>(item)], attr, width);
  }
}

SpotsWindow::SpotsWindow(SpotsWindowContext& context)
    : tui::Dialog(tui::Rect(0, 0, 80, 23), TitleFor(context.neededOnly, "")), context_(context) {
  SetHelpCtx(hcDxSpotsWindow);
  Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 1, 78, 2), SpotHeaderText()));
  // The dialog owns the viewer; rows_ only points to it. ShowTitle needs no rows, but Reload does,
  // so it can run only after this insert.
  rows_ = Insert(std::make_unique<SpotRows>(tui::Rect(2, 2, 78, 19)));
  Insert(
      std::make_unique<tui::Button>(tui::Rect(6, 20, 18, 22), "~L~og", cmSpotsLog, tui::bfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(24, 20, 36, 22), "~N~eeded", cmSpotsNeeded,
                                       tui::bfNormal));
  Insert(
      std::make_unique<tui::Button>(tui::Rect(42, 20, 54, 22), "~A~ll", cmSpotsAll, tui::bfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(60, 20, 72, 22), "Esca~p~e", tui::cmCancel,
                                       tui::bfNormal));
  rows_->Focus();
  ShowTitle();
  Reload();
}

void SpotsWindow::Update() {
  // The title is checked apart from the rows, because the line state can change without a spot
  // arriving.
  if (context_.lineState && context_.lineState() != lineState_) ShowTitle();
  // With no new spots the rows are still rebuilt when the clock moves on a second, which keeps the
  // ages current.
  if (context_.spots.Generation() == generation_ && context_.now() == shownAt_) return;
  Reload();
}

void SpotsWindow::ShowTitle() {
  lineState_ = context_.lineState ? context_.lineState() : "";
  SetTitle(TitleFor(context_.neededOnly, lineState_));
}

void SpotsWindow::Reload() {
  // Taken before the spots are read, so a spot added in between leaves this number behind and the
  // next Update loads it.
  generation_ = context_.spots.Generation();
  shownAt_ = context_.now();
  // The spot the operator is on stays under the cursor as others arrive.
  const int focused = rows_->Focused();
  const std::vector<ClassifiedSpot>& before = rows_->Spots();
  std::optional<SpotLine> focusedLine;
  if (focused >= 0 && focused < static_cast<int>(before.size()))
    focusedLine = before[static_cast<std::size_t>(focused)].line;

  std::vector<ClassifiedSpot> shown;
  std::vector<std::string> texts;
  for (const ReceivedSpot& received : context_.spots.Newest()) {
    ClassifiedSpot spot = ClassifySpot(received.line, context_.classify);
    if (context_.neededOnly && !IsNeeded(spot.status)) continue;
    // The text must be built before the spot is moved from.
    texts.push_back(
        SpotRowText(spot, context_.classify.bands, SpotAgeText(shownAt_ - received.receivedAt)));
    shown.push_back(std::move(spot));
  }
  // The row is found again by its line, not its number: with the cursor on item 3 and two newer
  // spots arriving, it moves to item 5. When the line is gone or filtered out, the cursor goes to
  // the top.
  int newFocus = 0;
  if (focusedLine) {
    auto it = std::find_if(shown.begin(), shown.end(),
                           [&](const ClassifiedSpot& s) { return s.line == *focusedLine; });
    if (it != shown.end()) newFocus = static_cast<int>(it - shown.begin());
  }
  // The new rows go in before the focus, since newFocus counts in the new list and may lie beyond
  // the old range.
  rows_->SetSpots(std::move(shown), std::move(texts), context_.neededOnly);
  rows_->FocusItem(newFocus);
}

void SpotsWindow::LogFocused() {
  const int item = rows_->Focused();
  if (item < 0 || item >= static_cast<int>(rows_->Spots().size())) return;
  // A copy, because a Reload while logSpot runs would replace the vector a reference points into.
  const ClassifiedSpot spot = rows_->Spots()[static_cast<std::size_t>(item)];
  if (context_.logSpot) context_.logSpot(spot);
  Reload();  // the contact may have changed what is needed
}

void SpotsWindow::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (event.what == tui::EventKind::Broadcast && event.message.command == tui::cmListItemSelected &&
      event.message.info == rows_) {
    ClearEvent(event);
    LogFocused();
    return;
  }
  if (event.what != tui::EventKind::Command) return;
  switch (event.message.command) {
    case cmSpotsLog:
      LogFocused();
      break;
    case cmSpotsNeeded:
    case cmSpotsAll:
      // This writes through to the caller's flag. Update does not watch the filter, hence the
      // direct Reload below.
      context_.neededOnly = event.message.command == cmSpotsNeeded;
      ShowTitle();
      Reload();
      rows_->Focus();
      break;
    default:
      // Other commands leave uncleared, so they stay available to whoever handles them next.
      return;
  }
  ClearEvent(event);
}

void RunSpotsWindow(tui::Application& app, SpotsWindowContext& context) {
  SpotsWindow window(context);
  const int task = app.AddIdleTask([&window] { window.Update(); });
  app.ExecDialog(window);
  // The task holds a reference to the window, so it must be removed before the window goes out of
  // scope.
  app.RemoveIdleTask(task);
}

}  // namespace kelvo::spots_views
