#include "spots/views/spots_window.h"

#include <algorithm>

#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace kelvo::spots_views {

namespace {

constexpr std::uint8_t kFocusedAttr = 0x70;  // black on light grey
constexpr std::uint8_t kBlankAttr = 0x07;

std::string Padded(std::string text, std::size_t width, bool right = false) {
  if (text.size() > width) text.resize(width);
  std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string TitleFor(bool neededOnly) {
  return neededOnly ? "DX Spots - Needed Only" : "DX Spots - All";
}

}  // namespace

// Where a spot came from: the DX cluster, or a decode of WSJT-X.
std::string SourceOf(const SpotLine& line) {
  return line.spotter == "WSJT-X" ? line.spotter : std::string("DXC");
}

std::string SpotHeaderText() {
  return Padded("Freq", 10, true) + " " + Padded("Call", 11) + " " + Padded("Country", 16) + " " +
         Padded("Bnd", 3) + " " + Padded("Mode", 6) + " " + Padded("Status", 11) + " " +
         Padded("Source", 6) + " " + Padded("Age", 4, true);
}

std::string SpotRowText(const ClassifiedSpot& spot, const BandTable& bands,
                        const std::string& age) {
  std::string band = spot.band != 0 ? bands.Row(spot.band).name : "";
  return Padded(SpotKhzText(spot.line.hz), 10, true) + " " + Padded(spot.line.call, 11) + " " +
         Padded(spot.country, 16) + " " + Padded(band, 3) + " " + Padded(spot.mode.name, 6) + " " +
         Padded(std::string(StatusText(spot.status)), 11) + " " + Padded(SourceOf(spot.line), 6) +
         " " + Padded(age, 4, true);
}

SpotRows::SpotRows(const tui::Rect& bounds) : tui::ListViewer(bounds, 1, nullptr, nullptr) {}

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
  canvas.Fill(tui::Rect(0, 0, width, Size().y), ' ', kBlankAttr);
  if (spots_.empty()) {
    canvas.Text(1, 0, neededOnly_ ? "No needed spots." : "No spots received.", kBlankAttr);
    return;
  }
  for (int y = 0; y < Size().y; ++y) {
    const int item = TopItem() + y;
    if (item >= static_cast<int>(spots_.size())) break;
    const ClassifiedSpot& spot = spots_[static_cast<std::size_t>(item)];
    const bool focused = item == Focused() && GetState(tui::sfFocused);
    const std::uint8_t attr = focused ? kFocusedAttr : StatusAttr(spot.status);
    canvas.Fill(tui::Rect(0, y, width, y + 1), ' ', attr);
    canvas.Text(0, y, texts_[static_cast<std::size_t>(item)], attr, width);
  }
}

SpotsWindow::SpotsWindow(SpotsWindowContext& context)
    : tui::Dialog(tui::Rect(0, 0, 80, 23), TitleFor(context.neededOnly)), context_(context) {
  SetHelpCtx(hcDxSpotsWindow);
  Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 1, 78, 2), SpotHeaderText()));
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
  Reload();
}

void SpotsWindow::Update() {
  if (context_.spots.Generation() == generation_ && context_.now() == shownAt_) return;
  Reload();
}

void SpotsWindow::Reload() {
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
    texts.push_back(
        SpotRowText(spot, context_.classify.bands, SpotAgeText(shownAt_ - received.receivedAt)));
    shown.push_back(std::move(spot));
  }
  int newFocus = 0;
  if (focusedLine) {
    auto it = std::find_if(shown.begin(), shown.end(),
                           [&](const ClassifiedSpot& s) { return s.line == *focusedLine; });
    if (it != shown.end()) newFocus = static_cast<int>(it - shown.begin());
  }
  rows_->SetSpots(std::move(shown), std::move(texts), context_.neededOnly);
  rows_->FocusItem(newFocus);
}

void SpotsWindow::LogFocused() {
  const int item = rows_->Focused();
  if (item < 0 || item >= static_cast<int>(rows_->Spots().size())) return;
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
      context_.neededOnly = event.message.command == cmSpotsNeeded;
      SetTitle(TitleFor(context_.neededOnly));
      Reload();
      rows_->Focus();
      break;
    default:
      return;
  }
  ClearEvent(event);
}

void RunSpotsWindow(tui::Application& app, SpotsWindowContext& context) {
  SpotsWindow window(context);
  const int task = app.AddIdleTask([&window] { window.Update(); });
  app.ExecDialog(window);
  app.RemoveIdleTask(task);
}

}  // namespace kelvo::spots_views
