#include <gtest/gtest.h>

#include <functional>

#include "app/menu_tree.h"
#include "tui/help_file.h"

namespace kelvo {
namespace {

tui::HelpFile ShippedHelp() {
  auto file = tui::HelpFile::Load(KELVO_BINARY_DIR "/shipped/KVHELP.HLP");
  EXPECT_TRUE(file) << "the help file was not built";
  return file ? *file : tui::HelpFile::Parse("");
}

TEST(HelpTopics, EveryMenuItemHasATopic) {
  tui::HelpFile help = ShippedHelp();
  std::function<void(const std::vector<tui::MenuItem>&)> walk = [&](const auto& items) {
    for (const auto& item : items) {
      if (item.IsSeparator()) continue;
      EXPECT_TRUE(help.Has(item.helpCtx)) << item.text << " (context " << item.helpCtx << ")";
      walk(item.submenu);
    }
  };
  walk(KelvoMenuTree());
}

TEST(HelpTopics, EveryDialogAndMessageContextHasATopic) {
  tui::HelpFile help = ShippedHelp();
  // The dialogs, windows and messages that carry a help context of their own.
  const tui::HelpContext contexts[] = {
      23,   34,   1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1012, 1014, 1016,
      1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1033, 1034, 1036, 1038, 1039, 1043, 1044,
      1045, 1046, 1047, 1049, 1050, 1100, 1101, 1102, 1103, 1104, 1105, 1106};
  for (auto c : contexts) EXPECT_TRUE(help.Has(c)) << "context " << c;
}

}  // namespace
}  // namespace kelvo
