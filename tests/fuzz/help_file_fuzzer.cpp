// The help file as the program reads it, and the help window driven by
// keys over it: the input is the file, then the keys (one byte each) and
// the width of the layout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tui/canvas.h"
#include "tui/help_file.h"
#include "tui/help_layout.h"
#include "tui/help_window.h"

namespace kelvo::tui {
namespace {

const KeyInput kKeys[] = {Key(KeyCode::Tab),   Key(KeyCode::Tab, kModShift),
                          Key(KeyCode::Enter), Key(KeyCode::F1, kModAlt),
                          Key(KeyCode::Up),    Key(KeyCode::Down),
                          Key(KeyCode::PgUp),  Key(KeyCode::PgDn),
                          Key(KeyCode::Home),  Key(KeyCode::End)};

}  // namespace
}  // namespace kelvo::tui

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo::tui;
  kelvo::fuzz::Pieces in(data, size);
  const std::string text = in.NextText();
  HelpFile file = HelpFile::Parse(text);
  const int width = 1 + in.Byte() % 80;
  for (const HelpTopic& topic : file.Topics()) {
    HelpPage page = LayoutHelpTopic(file, topic, width);
    for (const std::string& line : page.lines)
      kelvo::fuzz::Check(static_cast<int>(line.size()) <= width || line.empty());
    for (const HelpLinkSpan& link : page.links) {
      kelvo::fuzz::Check(link.line >= 0 && link.line < static_cast<int>(page.lines.size()));
      kelvo::fuzz::Check(link.col >= 0 && link.length > 0 && link.col + link.length <= width);
    }
  }

  // The window on the topic of the first context, keys in turn, drawn
  // after each.
  const HelpContext first = file.Topics().empty() || file.Topics()[0].contexts.empty()
                                ? hcNoContext
                                : file.Topics()[0].contexts[0];
  HelpWindow window(Rect(8, 3, 72, 21), file, first);
  kelvo::ScreenImage image;
  std::vector<std::uint8_t> keys = in.Rest();
  keys.resize(std::min<std::size_t>(keys.size(), 64));  // enough to reach every state
  for (std::uint8_t op : keys) {
    Event e = Event::MakeKey(kKeys[op % std::size(kKeys)]);
    window.HandleEvent(e);
    Canvas canvas(image, {8, 3}, Rect(8, 3, 72, 21));
    window.Draw(canvas);
    const HelpViewer& viewer = *window.Viewer();
    kelvo::fuzz::Check(viewer.Top() >= 0 && viewer.Top() <= std::max(0, viewer.MaxTop()));
    kelvo::fuzz::Check(viewer.SelectedLink() < static_cast<int>(viewer.Page().links.size()));
  }
  return 0;
}
