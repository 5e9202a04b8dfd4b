// The QSL manager list: which station handles the QSL cards of a call.
// Read once at start-up from a text file the operator maintains.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/notifier.h"

namespace kelvo {

constexpr std::size_t kQslCallWidth = 8;
constexpr std::size_t kQslLineWidth = 60;

struct QslManagerEntry {
  std::string call;     // columns 1-8 as they stand, blanks included
  std::string manager;  // columns 9-16
  bool operator==(const QslManagerEntry&) const = default;
};

class QslManagerList {
 public:
  const std::vector<QslManagerEntry>& Entries() const { return entries_; }
  // Adds one line of the file (only its first 60 characters count).
  void AddLine(std::string_view line);
  // The manager of the first entry whose call equals the call padded with
  // blanks (or cut) to eight characters; empty when there is none.
  std::string Lookup(std::string_view call) const;

 private:
  std::vector<QslManagerEntry> entries_;
  std::unordered_map<std::string, std::size_t> firstByCall_;
};

// Loads ProgramDirectory + "QSLMGR.LST" (dir empty or ending in "/"). A
// missing file is reported and leaves the list empty.
QslManagerList LoadQslManagers(const std::string& dir, Notifier& notifier);

inline std::string LookupQslManager(const QslManagerList& list, std::string_view call) {
  return list.Lookup(call);
}

}  // namespace kelvo
