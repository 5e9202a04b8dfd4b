// The base of every view: bounds in its owner, state and option flags, grow
// mode, help context, drawing, event handling and data transfer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "tui/canvas.h"
#include "tui/colors.h"
#include "tui/event.h"
#include "tui/geometry.h"

namespace kelvo::tui {

class Group;
class Application;

// State flags.
constexpr std::uint16_t sfVisible = 0x001;
constexpr std::uint16_t sfCursorVis = 0x002;
constexpr std::uint16_t sfCursorIns = 0x004;  // overwrite mode: block cursor
constexpr std::uint16_t sfShadow = 0x008;
constexpr std::uint16_t sfActive = 0x010;
constexpr std::uint16_t sfSelected = 0x020;
constexpr std::uint16_t sfFocused = 0x040;
constexpr std::uint16_t sfDragging = 0x080;
constexpr std::uint16_t sfDisabled = 0x100;
constexpr std::uint16_t sfModal = 0x200;

// Option flags.
constexpr std::uint16_t ofSelectable = 0x001;
constexpr std::uint16_t ofTopSelect = 0x002;   // selecting brings it to the front (windows)
constexpr std::uint16_t ofFirstClick = 0x004;  // the click that selects is also handled
constexpr std::uint16_t ofFramed = 0x008;
constexpr std::uint16_t ofPreProcess = 0x010;
constexpr std::uint16_t ofPostProcess = 0x020;
constexpr std::uint16_t ofCenterX = 0x100;
constexpr std::uint16_t ofCenterY = 0x200;
constexpr std::uint16_t ofCentered = 0x300;

// Grow modes: which edges follow the owner's bottom-right corner.
constexpr std::uint8_t gfGrowLoX = 0x01;
constexpr std::uint8_t gfGrowLoY = 0x02;
constexpr std::uint8_t gfGrowHiX = 0x04;
constexpr std::uint8_t gfGrowHiY = 0x08;
constexpr std::uint8_t gfGrowAll = 0x0F;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry, relative to the owner.
  const Rect& Bounds() const { return bounds_; }
  Point Size() const { return {bounds_.Width(), bounds_.Height()}; }
  Rect Extent() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }
  virtual void ChangeBounds(const Rect& bounds);
  void MoveTo(int x, int y);
  // Called when the owner changed size by (dx, dy): applies the grow mode.
  virtual void CalcBounds(int dx, int dy);
  virtual void SizeLimits(Point& min, Point& max) const;
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool MouseInView(Point global) const;

  // Flags.
  std::uint16_t State() const { return state_; }
  bool GetState(std::uint16_t flags) const { return (state_ & flags) == flags; }
  virtual void SetState(std::uint16_t flag, bool enable);
  std::uint16_t Options() const { return options_; }
  void SetOptions(std::uint16_t options) { options_ = options; }
  void AddOptions(std::uint16_t o) { options_ |= o; }
  void ClearOptions(std::uint16_t o) { options_ = static_cast<std::uint16_t>(options_ & ~o); }
  std::uint8_t GrowMode() const { return growMode_; }
  void SetGrowMode(std::uint8_t g) { growMode_ = g; }
  HelpContext OwnHelpCtx() const { return helpCtx_; }
  void SetHelpCtx(HelpContext h) { helpCtx_ = h; }
  virtual HelpContext GetHelpCtx() const;

  void Show() { SetState(sfVisible, true); }
  void Hide() { SetState(sfVisible, false); }
  bool Visible() const { return GetState(sfVisible); }
  bool Selectable() const {
    return (options_ & ofSelectable) && Visible() && !GetState(sfDisabled);
  }

  // Tree.
  Group* Owner() const { return owner_; }
  Application* App() const;  // the application this view is inserted in, or null
  // Makes this view the current one of its owner (focus follows when the
  // owner is focused). Returns false when the current view refused to let go.
  bool Focus();
  void Select();

  // Drawing: draws into a canvas whose origin is this view's top-left
  // corner. DrawView asks for the screen to be drawn again soon.
  virtual void Draw(Canvas& canvas);
  void DrawView();
  // The colour of a role in the scheme of the window this view sits in.
  std::uint8_t Color(Role role) const;
  virtual Scheme ColorScheme() const;

  // Cursor, local to the view.
  void SetCursor(int x, int y);
  Point Cursor() const { return cursor_; }
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }

  // Events.
  virtual void HandleEvent(Event& event);
  void ClearEvent(Event& event);
  // Ends the nearest modal view that holds this one with `command`.
  void EndModal(Command command);
  virtual Command Execute();
  // True while the view accepts `command` as the end of its modal run (or
  // cmValid: as a view at all).
  virtual bool Valid(Command command);
  // Waits for the next mouse event of a drag; false once the button is up.
  bool NextDragEvent(Event& event);
  bool CommandEnabled(Command command) const;

  // Data transfer with a byte record, in the owner's insertion order. The
  // record given is exactly DataSize() bytes; any other size throws
  // RecordSizeError (tui/data_record.h).
  virtual std::size_t DataSize() const { return 0; }
  virtual void GetData(ByteSpan record);
  virtual void SetData(ConstByteSpan record);

 private:
  friend class Group;
  Group* owner_ = nullptr;
  Rect bounds_;
  std::uint16_t state_ = sfVisible;
  std::uint16_t options_ = 0;
  std::uint8_t growMode_ = 0;
  HelpContext helpCtx_ = hcNoContext;
  Point cursor_;
};

// Sends an event straight to a view's handler; true when the view handled
// (cleared) it. The helper the program uses for broadcasts and messages.
bool SendMessage(View* receiver, EventKind what, Command command, void* info = nullptr);

}  // namespace kelvo::tui
