#include "lists/qsl_managers.h"

#include "platform/files.h"
#include "registry/help_contexts.h"

namespace kelvo {

void QslManagerList::AddLine(std::string_view line) {
  line = line.substr(0, kQslLineWidth);
  QslManagerEntry e;
  e.call = std::string(line.substr(0, kQslCallWidth));
  if (line.size() > kQslCallWidth) e.manager = std::string(line.substr(kQslCallWidth, 8));
  // emplace keeps the first entry of a call: the first line wins.
  firstByCall_.emplace(e.call, entries_.size());
  entries_.push_back(std::move(e));
}

std::string QslManagerList::Lookup(std::string_view call) const {
  // Eight characters stay within the string itself: asked for every
  // contact of an export, the key costs no allocation.
  std::string key(call.substr(0, kQslCallWidth));
  key.resize(kQslCallWidth, ' ');
  auto it = firstByCall_.find(key);
  return it == firstByCall_.end() ? std::string() : entries_[it->second].manager;
}

QslManagerList LoadQslManagers(const std::string& dir, Notifier& notifier) {
  QslManagerList list;
  std::string path = ResolvePath(dir, "QSLMGR.LST");
  if (!FileExists(path)) {
    notifier.Notify("Warning", "Qls Manager File Not Found~", hcQslManagerFileNotFound);
    return list;
  }
  auto bytes = ReadWholeFile(path);
  if (!bytes) return list;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Lines end in CR LF (as the operator's editor writes them) or LF; a last
  // line without an ending still counts.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    list.AddLine(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return list;
}

}  // namespace kelvo
