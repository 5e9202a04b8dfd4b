// How logic that is free of views tells the operator something: the program
// shows a message box with a title, a text whose lines each end with "~"
// ("~~" makes a blank line) and the help context of the topic. Tests use a
// notifier that records what would have been shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// The commands that end a message box.
constexpr std::uint16_t kNoticeOk = 10;
constexpr std::uint16_t kNoticeCancel = 11;

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows the message and waits for the operator; returns kNoticeOk or
  // kNoticeCancel (Esc).
  virtual std::uint16_t Notify(const std::string& title, const std::string& text,
                               std::uint16_t helpContext) = 0;
};

struct Notice {
  std::string title;
  std::string text;
  std::uint16_t helpContext = 0;
  bool operator==(const Notice&) const = default;
};

// Records every message and answers each with a fixed command.
class RecordingNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string& title, const std::string& text,
                       std::uint16_t helpContext) override {
    notices.push_back({title, text, helpContext});
    return answer;
  }
  std::vector<Notice> notices;
  std::uint16_t answer = kNoticeOk;
};

}  // namespace kelvo
