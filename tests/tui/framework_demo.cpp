// A small program built from the framework for the end-to-end test: a
// dialog with a name line, a check box pair and two buttons on the desktop,
// run on the real terminal. When it ends it prints what was entered.
#include <cstdio>
#include <string>

#include "platform/real_terminal.h"
#include "tui/application.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/static_text.h"

int main() {
  using namespace kelvo::tui;
  std::string name;
  std::uint16_t boxes = 0;
  Command result = 0;
  {
    kelvo::SystemClock clock;
    kelvo::RealTerminal terminal = kelvo::OpenRealTerminal();
    Application app(*terminal.screen, *terminal.input, clock);
    Dialog d(Rect(15, 4, 65, 16), "Framework Demo");
    auto* line = d.Insert(std::make_unique<InputLine>(Rect(12, 2, 40, 3), 20));
    d.Insert(std::make_unique<Label>(Rect(3, 2, 11, 3), "~N~ame:", line));
    auto* checks = d.Insert(std::make_unique<CheckBoxes>(
        Rect(12, 4, 30, 6), std::vector<std::string>{"~F~irst", "~S~econd"}));
    d.Insert(std::make_unique<Button>(Rect(10, 8, 20, 10), "~O~K", cmOK, bfDefault));
    d.Insert(std::make_unique<Button>(Rect(28, 8, 40, 10), "Cancel", cmCancel, bfNormal));
    result = app.ExecDialog(d);
    name = line->Data();
    boxes = checks->Value();
  }
  std::printf("demo ended: %s name=%s boxes=%u\n", result == cmOK ? "ok" : "cancel", name.c_str(),
              static_cast<unsigned>(boxes));
  return 0;
}
