// A push button: pressed with the mouse, Space or Enter while focused, its
// hot letter, or Enter anywhere in the dialog when it is the default button.
// Pressing it sends its command (as a command event to its owner, or as a
// broadcast when flagged). It greys out while its command is disabled.
#pragma once

#include <string>

#include "tui/view.h"

namespace kelvo::tui {

constexpr std::uint8_t bfNormal = 0x00;
constexpr std::uint8_t bfDefault = 0x01;
constexpr std::uint8_t bfLeftJust = 0x02;
constexpr std::uint8_t bfBroadcast = 0x04;

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  virtual void Press();
  Command GetCommand() const { return command_; }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) {
    title_ = std::move(t);
    DrawView();
  }
  bool IsDefault() const { return amDefault_; }

 private:
  void DrawState(Canvas& canvas, bool down);
  // Greys the button while its command is disabled, and back.
  void SyncWithCommandSet();
  // The focused button (not itself flagged default) plays the default one.
  void MakeDefault(bool enable);
  bool MatchesHotKey(const Event& event) const;
  void TrackMouse(Event& event);
  void HandleBroadcast(Event& event);
  std::string title_;
  Command command_;
  std::uint8_t flags_;
  bool amDefault_;
  bool down_ = false;
};

}  // namespace kelvo::tui
