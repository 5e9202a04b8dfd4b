// Remembered entries of input lines, and the small icon beside a line that
// drops down a list of them. Each history has a number; lines that share a
// number share their entries. The store is a plain object that its owner
// (the program) keeps and passes to every History view.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tui/input_line.h"
#include "tui/view.h"

namespace kelvo::tui {

class HistoryStore {
 public:
  explicit HistoryStore(std::size_t maxPerId = 20) : maxPerId_(maxPerId) {}
  // The newest entry comes first; an entry already there moves to the front;
  // empty texts are not kept; the oldest ones drop out beyond the maximum.
  void Add(std::uint8_t id, const std::string& text);
  const std::vector<std::string>& Entries(std::uint8_t id) const;
  void Clear() { lists_.clear(); }

 private:
  std::size_t maxPerId_;
  std::map<std::uint8_t, std::vector<std::string>> lists_;
};

// Shows ▐↓▌. Down in the linked line or a click opens the list; picking an
// entry puts it into the line. The line's text is recorded when the line
// loses the focus and on a cmRecordHistory broadcast.
class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, std::uint8_t historyId, HistoryStore& store);

  InputLine* Link() const { return link_; }
  std::uint8_t HistoryId() const { return historyId_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  virtual void RecordHistory(const std::string& text);
  // Runs the drop-down list modally; true when an entry was picked.
  bool OpenList();

 private:
  Rect ListBounds() const;

  InputLine* link_;
  std::uint8_t historyId_;
  HistoryStore& store_;
};

}  // namespace kelvo::tui
