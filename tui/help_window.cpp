/*
 * Shows one help topic in a scrollable, link-aware viewer and wraps that viewer in a window that
 * runs modally. A topic change or a new width goes through Relayout(), which rebuilds page_;
 * drawing, link hits and scrolling then work from page_, top_ and selected_. Scrolling goes
 * through ScrollTo(), which keeps top_ in range and has the owner redrawn. The window keeps no
 * scroll state of its own: it computes the bar from the viewer's Top() and MaxTop() and turns
 * clicks on it into ScrollTo() calls.
 */
#include "tui/help_window.h"

#include <algorithm>

namespace kelvo::tui {

namespace {
constexpr int kTextMargin = 1;  // blank columns left and right of the text
}

// The help file is held by reference, so it must outlive the viewer.
HelpViewer::HelpViewer(const Rect& bounds, const HelpFile& file, HelpContext ctx)
    : View(bounds), file_(file), ctx_(ctx) {
  AddOptions(ofSelectable);
  SetGrowMode(gfGrowHiX | gfGrowHiY);
  Relayout();
}

void HelpViewer::Relayout() {
  // The text is wrapped to the width left between the two margins, so a view 62 columns wide gets
  // lines of up to 60.
  page_ = LayoutHelpTopic(file_, file_.Topic(ctx_), Size().x - 2 * kTextMargin);
  if (selected_ >= static_cast<int>(page_.links.size())) selected_ = -1;
  top_ = std::min(top_, MaxTop());
  DrawView();
}

void HelpViewer::ChangeBounds(const Rect& bounds) {
  // Compared before the base class takes over the new bounds; afterwards the old width would be
  // gone.
  bool widthChanged = bounds.Width() != Bounds().Width();
  View::ChangeBounds(bounds);
  if (widthChanged) {
    selected_ = -1;
    Relayout();
  } else {
    // Wrapping depends on the width alone, so a new height keeps the page and the selected link. A
    // taller view can still lower MaxTop().
    top_ = std::min(top_, MaxTop());
  }
}

int HelpViewer::MaxTop() const {
  // The last top line that still fills the view: 30 lines in 16 rows give 14, and a page shorter
  // than the view gives 0.
  return std::max(0, static_cast<int>(page_.lines.size()) - Size().y);
}

void HelpViewer::ScrollTo(int top) {
  // Callers may pass a position outside the page, such as Top() - 1 at the start; it is clamped
  // here.
  top = std::max(0, std::min(top, MaxTop()));
  if (top != top_) {
    top_ = top;
    DrawView();
    // The owner draws the scroll bar, so its thumb would stay behind if the viewer alone were
    // redrawn.
    if (Owner()) Owner()->DrawView();
  }
}

void HelpViewer::ShowTopic(HelpContext ctx) {
  ctx_ = ctx;
  top_ = 0;
  selected_ = -1;
  Relayout();
}

void HelpViewer::FollowSelected() {
  if (selected_ < 0) return;
  // Remembered before ShowTopic() overwrites ctx_. The target is passed by value, so it survives
  // the rebuilding of page_ that follows.
  history_.push_back(ctx_);
  ShowTopic(page_.links[static_cast<std::size_t>(selected_)].target);
}

void HelpViewer::GoBack() {
  if (history_.empty()) return;
  HelpContext back = history_.back();
  // The topic being left is not pushed, so repeated calls walk back through the history until it
  // is empty.
  history_.pop_back();
  ShowTopic(back);
}

void HelpViewer::SelectLink(int index) {
  if (index < 0 || index >= static_cast<int>(page_.links.size())) return;
  selected_ = index;
  int line = page_.links[static_cast<std::size_t>(index)].line;
  if (line < top_)
    ScrollTo(line);
  else if (line >= top_ + Size().y)
    ScrollTo(line - Size().y + 1);
  // ScrollTo() does not draw when the position stays the same, but the highlight has moved.
  DrawView();
}

int HelpViewer::LinkAt(Point global) const {
  Point p = MakeLocal(global);
  int line = p.y + top_;
  // Link columns count from the start of the text, so the margin comes off. The span is half-open:
  // the column just after its last character is no hit.
  int col = p.x - kTextMargin;
  for (std::size_t i = 0; i < page_.links.size(); ++i) {
    const HelpLinkSpan& l = page_.links[i];
    if (l.line == line && col >= l.col && col < l.col + l.length) return static_cast<int>(i);
  }
  return -1;
}

void HelpViewer::Draw(Canvas& c) {
  std::uint8_t text = Color(Role::HelpText);
  c.Fill(Extent(), ' ', text);
  for (int y = 0; y < Size().y; ++y) {
    int line = top_ + y;
    if (line >= static_cast<int>(page_.lines.size())) break;
    c.Text(kTextMargin, y, page_.lines[static_cast<std::size_t>(line)], text);
  }
  for (std::size_t i = 0; i < page_.links.size(); ++i) {
    const HelpLinkSpan& l = page_.links[i];
    int y = l.line - top_;
    if (y < 0 || y >= Size().y) continue;
    std::uint8_t a =
        Color(static_cast<int>(i) == selected_ ? Role::HelpLinkSelected : Role::HelpLink);
    // The characters are already there from the loop above; this pass changes just their colours.
    for (int x = 0; x < l.length; ++x) c.PutAttr(kTextMargin + l.col + x, y, a);
  }
}

void HelpViewer::HandleKey(Event& event) {
  KeyInput k = CtrlToArrow(event.key);
  int links = static_cast<int>(page_.links.size());
  if (k.code == KeyCode::Tab && links > 0 && (k.mods == 0 || k.mods == kModShift)) {
    bool back = k.mods == kModShift;
    // Stepping back adds links - 1 instead of subtracting 1, so the remainder never sees a
    // negative number: with 3 links, back from 0 is (0 + 2) % 3 = 2. With no selection, Tab starts
    // at the first link and Shift-Tab at the last.
    int next =
        selected_ < 0 ? (back ? links - 1 : 0) : (selected_ + (back ? links - 1 : 1)) % links;
    SelectLink(next);
    ClearEvent(event);
    return;
  }
  // Has to come before the test below, which turns away keys with modifiers.
  if (k == Key(KeyCode::F1, kModAlt)) {
    GoBack();
    ClearEvent(event);
    return;
  }
  if (k.mods != 0) return;
  switch (k.code) {
    case KeyCode::Up:
      ScrollTo(top_ - 1);
      break;
    case KeyCode::Down:
      ScrollTo(top_ + 1);
      break;
    case KeyCode::PgUp:
      ScrollTo(top_ - Size().y);
      break;
    case KeyCode::PgDn:
      ScrollTo(top_ + Size().y);
      break;
    case KeyCode::Home:
      ScrollTo(0);
      break;
    case KeyCode::End:
      ScrollTo(MaxTop());
      break;
    case KeyCode::Enter:
      // With no link selected the event is left uncleared for others to use.
      if (selected_ < 0) return;
      FollowSelected();
      break;
    default:
      return;
  }
  ClearEvent(event);
}

void HelpViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::KeyDown:
      HandleKey(event);
      return;
    case EventKind::MouseDown: {
      int i = LinkAt(event.mouse.where);
      if (i >= 0) {
        SelectLink(i);
        if (event.mouse.doubleClick) FollowSelected();
      }
      ClearEvent(event);
      return;
    }
    case EventKind::MouseWheel:
      ScrollTo(top_ + 3 * event.mouse.wheel);
      ClearEvent(event);
      return;
    default:
      return;
  }
}

HelpWindow::HelpWindow(const Rect& bounds, const HelpFile& file, HelpContext ctx)
    : Window(bounds, "Help") {
  SetScheme(Scheme::Cyan);
  SetFlags(wfMove | wfGrow | wfClose | wfZoom);
  // The window's view list takes ownership; viewer_ is a plain pointer for the scroll bar code.
  viewer_ = Insert(std::make_unique<HelpViewer>(Interior(), file, ctx));
}

void HelpWindow::Draw(Canvas& canvas) {
  // The frame goes first, as the bar is painted over its right side.
  Window::Draw(canvas);
  DrawScrollBar(canvas);
}

// The bar stands on the right frame between the corners: an arrow at each
// end, a shaded track and a thumb at the scroll position.
void HelpWindow::DrawScrollBar(Canvas& c) {
  int x = Size().x - 1;
  int first = 1, last = Size().y - 2;
  // Below five rows there is no room for a track row between the arrows.
  if (last - first < 2) return;
  std::uint8_t page = Color(Role::ScrollBarPage), icon = Color(Role::ScrollBarIcon);
  c.Put(x, first, 0x1E, icon);
  c.Put(x, last, 0x1F, icon);
  for (int y = first + 1; y < last; ++y) c.Put(x, y, 0xB1, page);
  c.Put(x, ThumbRow(), 0xFE, icon);
}

int HelpWindow::ThumbRow() const {
  int track = Size().y - 4;
  int maxTop = viewer_->MaxTop();
  // Maps 0..MaxTop() onto the track rows, rounding to the nearest: in a window 18 high the track
  // has 14 rows, so with MaxTop() 20 a top of 10 gives (130 + 10) / 20 = 7 and a top of 20 gives
  // 13, the last one. A page that fits would divide by zero and is handled apart.
  int thumb = maxTop == 0 ? 0 : (viewer_->Top() * (track - 1) + maxTop / 2) / maxTop;
  return 2 + thumb;
}

// Rows 1 and Size().y - 2 are the arrows and scroll by a line; the track above or below the thumb
// scrolls by the viewer's height. A press on the thumb itself moves nothing but still counts as
// handled.
bool HelpWindow::HandleScrollBarClick(const Event& event) {
  Point p = MakeLocal(event.mouse.where);
  if (p.x != Size().x - 1 || p.y < 1 || p.y > Size().y - 2) return false;
  int h = viewer_->Size().y;
  if (p.y == 1)
    viewer_->ScrollTo(viewer_->Top() - 1);
  else if (p.y == Size().y - 2)
    viewer_->ScrollTo(viewer_->Top() + 1);
  else if (p.y < ThumbRow())
    viewer_->ScrollTo(viewer_->Top() - h);
  else if (p.y > ThumbRow())
    viewer_->ScrollTo(viewer_->Top() + h);
  DrawView();
  return true;
}

void HelpWindow::HandleEvent(Event& event) {
  // The bar is tried before the base class, whose own mouse handling would otherwise get the press
  // on the frame first.
  if ((event.what == EventKind::MouseDown || event.what == EventKind::MouseAuto) &&
      HandleScrollBarClick(event)) {
    ClearEvent(event);
    return;
  }
  Window::HandleEvent(event);
  // Esc, and cancel (the application's Close input), end the window.
  if (event.IsKey(KeyCode::Esc) || event.IsCommand(cmCancel)) {
    ClearEvent(event);
    Close();
  }
}

Command ExecHelp(Application& app, const HelpFile& file, HelpContext ctx, HelpContext windowCtx) {
  // Centred on the desktop, but run by the application itself, above the
  // desktop and any menu box that is open (help may be asked for from a
  // pull-down menu).
  const Rect desk = app.GetDesktop()->Bounds();
  int w = std::min(64, desk.Width()), h = std::min(18, desk.Height());
  // On a desktop 80 by 23 starting at (0, 1), the 64 by 18 window goes to x = 8 and y = 1 + 5 / 2
  // = 3.
  int x = desk.a.x + (desk.Width() - w) / 2, y = desk.a.y + (desk.Height() - h) / 2;
  HelpWindow win(Rect(x, y, x + w, y + h), file, ctx);
  win.SetHelpCtx(windowCtx);
  // The window is a local object, so it must not be used once the modal run has returned.
  return app.ExecView(&win);
}

}  // namespace kelvo::tui
