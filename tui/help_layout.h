// A help topic laid out for a given width: the title, a blank line, then the
// text. Consecutive text lines form a paragraph that is wrapped at word
// boundaries; a line that starts with a blank keeps its indent and begins a
// paragraph of its own; blank lines are kept; an ".index" line becomes one
// link line per topic, sorted by title.
#pragma once

#include <string>
#include <vector>

#include "tui/help_file.h"

namespace kelvo::tui {

struct HelpLinkSpan {
  int line = 0;
  int col = 0;
  int length = 0;
  HelpContext target = hcNoContext;
  bool operator==(const HelpLinkSpan&) const = default;
};

struct HelpPage {
  std::vector<std::string> lines;
  std::vector<HelpLinkSpan> links;  // in reading order
};

HelpPage LayoutHelpTopic(const HelpFile& file, const HelpTopic& topic, int width);

}  // namespace kelvo::tui
