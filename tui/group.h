// A view that owns other views. Children are kept in insertion order, which
// is both the Tab order and the drawing order (later ones lie on top);
// selecting a view with ofTopSelect moves it to the front.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tui/view.h"

namespace kelvo::tui {

enum class Phase : std::uint8_t { Focused, PreProcess, PostProcess };

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts a view (centred when its options ask); returns it. The first
  // selectable view inserted becomes the current one; a view with
  // ofTopSelect becomes current at once.
  template <class T>
  T* Insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    InsertView(std::move(view));
    return raw;
  }
  View* InsertView(std::unique_ptr<View> view);
  // Inserts a view that the caller keeps owning (a modal dialog on the
  // caller's stack); it must be removed before it is destroyed.
  View* InsertBorrowed(View* view);
  // Takes a view out of the group; hands it back when the group owned it.
  std::unique_ptr<View> Remove(View* view);
  // Removes and destroys a view.
  void Destroy(View* view);
  // Keeps a view that was taken out while one of its own handlers ran, so
  // that it outlives the call; see DropRetired.
  void Retire(std::unique_ptr<View> view);

  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Moves the focus to the next (or previous) selectable view.
  void SelectNext(bool backward);
  bool FocusNext(bool backward);
  const std::vector<View*>& Children() const { return children_; }
  void ForEach(const std::function<void(View&)>& fn) const;
  View* FirstThat(const std::function<bool(View&)>& pred) const;
  Phase CurrentPhase() const { return phase_; }

  // Runs `view` modally inside this group (inserting it first when it has no
  // owner, and taking it out again afterwards) and returns the command that
  // ended it.
  Command ExecView(View* view);
  Command Execute() override;
  void EndModalWith(Command command) { endState_ = command; }
  Command EndState() const { return endState_; }

  void Draw(Canvas& canvas) override;
  void DrawChildren(Canvas& canvas);
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;
  HelpContext GetHelpCtx() const override;
  bool Valid(Command command) override;

  std::size_t DataSize() const override;
  void GetData(ByteSpan record) override;
  void SetData(ConstByteSpan record) override;

 protected:
  // Broadcasts an event to every child (the event is not cleared).
  void Broadcast(Event& event);
  // Destroys the retired views (the application does so before it waits for
  // the next event; any other group when it goes).
  void DropRetired() { retired_.clear(); }

 private:
  void RouteFocused(Event& event);
  void RoutePositional(Event& event);
  void BringToFront(View* view);

  void Attach(View* view);

  std::vector<View*> children_;
  std::vector<std::unique_ptr<View>> owned_;
  std::vector<std::unique_ptr<View>> retired_;
  View* current_ = nullptr;
  Phase phase_ = Phase::Focused;
  Command endState_ = 0;
};

}  // namespace kelvo::tui
