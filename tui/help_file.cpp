/*
 * Splits help text into topics and finds them by context number. Load reads the whole file and
 * hands it to Parse, which starts a topic at a ".topic" line and adds the following lines to the
 * latest one. Lookups return references and pointers into the HelpFile, so they must not be used
 * after it is gone.
 */
#include "tui/help_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace kelvo::tui {

namespace {

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// "11,12 Title" -> contexts {11, 12}, title "Title". Numbers outside 1..65535
// are dropped.
void ParseTopicHeader(std::string_view rest, HelpTopic& topic) {
  std::size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  std::size_t end = rest.find(' ', i);
  if (end == std::string_view::npos) end = rest.size();
  std::string_view list = rest.substr(i, end - i);
  std::size_t p = 0;
  // Unusable numbers are skipped one by one: "11,,70000,12" gives 11 and 12. The list ends at the
  // first blank, so "11, 12 Title" gives context 11 and the title "12 Title".
  while (p <= list.size()) {
    std::size_t comma = list.find(',', p);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view num = list.substr(p, comma - p);
    // At most five digits keeps std::stoul within range; the limit of 65535 is tested afterwards.
    bool ok = !num.empty() && num.size() <= 5 && std::all_of(num.begin(), num.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    if (ok) {
      unsigned long v = std::stoul(std::string(num));
      if (v > 0 && v <= 0xFFFF) topic.contexts.push_back(static_cast<HelpContext>(v));
    }
    p = comma + 1;
  }
  while (end < rest.size() && rest[end] == ' ') ++end;
  topic.title = std::string(rest.substr(end));
}

}  // namespace

HelpFile HelpFile::Parse(std::string_view text) {
  HelpFile file;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = TrimRight(text.substr(pos, nl - pos));
    pos = nl + 1;
    // Trimming turns ".topic " into ".topic", so the bare word needs its own test. It has six
    // characters, and the min below keeps substr from throwing.
    if (line.substr(0, 7) == ".topic " || line == ".topic") {
      HelpTopic t;
      ParseTopicHeader(line.substr(std::min<std::size_t>(7, line.size())), t);
      // A topic without usable contexts is kept, though Topic cannot find it.
      file.topics_.push_back(std::move(t));
    } else if (!file.topics_.empty()) {
      file.topics_.back().lines.emplace_back(line);
    }
  }
  // Blank lines at the end of a topic only separate it from the next one.
  for (HelpTopic& t : file.topics_)
    while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
  return file;
}

std::optional<HelpFile> HelpFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str());
}

// Compares addresses, which works because Topic returns the noHelp_ member itself when nothing
// matches.
bool HelpFile::Has(HelpContext ctx) const { return &Topic(ctx) != &noHelp_; }

const HelpTopic& HelpFile::Topic(HelpContext ctx) const {
  if (ctx != hcNoContext)
    for (const HelpTopic& t : topics_)
      if (std::find(t.contexts.begin(), t.contexts.end(), ctx) != t.contexts.end()) return t;
  return noHelp_;
}

std::vector<const HelpTopic*> HelpFile::IndexEntries() const {
  std::vector<const HelpTopic*> out;
  for (const HelpTopic& t : topics_)
    if (!t.contexts.empty()) out.push_back(&t);
  auto lower = [](const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
  };
  // The stable sort leaves topics whose titles differ just in case in file order.
  std::stable_sort(out.begin(), out.end(), [&](const HelpTopic* a, const HelpTopic* b) {
    return lower(a->title) < lower(b->title);
  });
  return out;
}

}  // namespace kelvo::tui
