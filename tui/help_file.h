// The help file: plain text in numbered topics.
//
//   .topic 11,12 Opening a Log     starts a topic for contexts 11 and 12
//   text lines...                  the topic's text; blank lines are kept
//   {Record edit dialog:1004}      a cross-reference (shown text : context)
//   .index                         a sorted list of links to every topic
//
// Lines before the first topic, unreadable numbers and unclosed braces are
// taken as they come: a damaged file gives odd text, never a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/commands.h"

namespace kelvo::tui {

struct HelpTopic {
  std::vector<HelpContext> contexts;
  std::string title;
  std::vector<std::string> lines;  // as written, ".index" lines included
};

class HelpFile {
 public:
  static HelpFile Parse(std::string_view text);
  // nullopt when the file cannot be read.
  static std::optional<HelpFile> Load(const std::string& path);

  // The topic of a context; a "no help" topic for contexts without one.
  const HelpTopic& Topic(HelpContext ctx) const;
  bool Has(HelpContext ctx) const;
  const std::vector<HelpTopic>& Topics() const { return topics_; }
  // Every topic that can be reached (it has a context), sorted by title
  // without regard to case: the entries of an index.
  std::vector<const HelpTopic*> IndexEntries() const;

 private:
  std::vector<HelpTopic> topics_;
  HelpTopic noHelp_{{}, "No help available", {"No help available in this context."}};
};

}  // namespace kelvo::tui
