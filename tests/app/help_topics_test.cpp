#include <gtest/gtest.h>

#include <functional>

#include "app/menu_tree.h"
#include "registry/help_contexts.h"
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

// Every context the registry holds as in use, whoever uses it: a context
// added there without its topic in data/help fails here.
TEST(HelpTopics, EveryRegisteredContextHasATopic) {
  tui::HelpFile help = ShippedHelp();
  for (const RegistryEntry& c : kHelpContexts)
    EXPECT_TRUE(help.Has(c.number)) << c.name << " (context " << c.number << ")";
}

// The menus take their contexts from the registry, so the walk above
// covers them too.
TEST(HelpTopics, EveryMenuItemsContextIsRegistered) {
  auto registered = [](tui::HelpContext c) {
    for (const RegistryEntry& e : kHelpContexts)
      if (e.number == c) return true;
    return false;
  };
  std::function<void(const std::vector<tui::MenuItem>&)> walk = [&](const auto& items) {
    for (const auto& item : items) {
      if (item.IsSeparator()) continue;
      EXPECT_TRUE(registered(item.helpCtx)) << item.text << " (context " << item.helpCtx << ")";
      walk(item.submenu);
    }
  };
  walk(KelvoMenuTree());
}

}  // namespace
}  // namespace kelvo
