// The rig the environment asks for, with the rig library's own list of
// models: a value that cannot be used gives no rig and a warning that names
// it; an unset variable gives no rig and says nothing.
#include "rig/rig_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelvo {
namespace {

struct Case {
  const char* model;  // KELVO_RIG_MODEL, nullptr for unset
  const char* speed;  // KELVO_RIG_SPEED, nullptr for unset
  bool rig;
  int wantModel;
  int wantSpeed;
  const char* warning;  // a line the warning holds, nullptr for none
};

TEST(RigConfigTest, AModelThatCannotBeUsedGivesNoRigAndAWarningNamingIt) {
  const Case cases[] = {
      {nullptr, nullptr, false, 0, 0, nullptr},
      {"", "9600", false, 0, 0, nullptr},
      {"2", nullptr, true, 2, 0, nullptr},
      {"1", "9600", true, 1, 9600, nullptr},
      // A speed that is no number: the model's own, and told.
      {"3073", "fast", true, 3073, 0, "KELVO_RIG_SPEED=fast~Is Not a Speed.~"},
      {"3073", "-9600", true, 3073, 0, "KELVO_RIG_SPEED=-9600~Is Not a Speed.~"},
      {"abc", nullptr, false, 0, 0, "KELVO_RIG_MODEL=abc~Is Not a Rig Model Number.~"},
      {"2x", nullptr, false, 0, 0, "KELVO_RIG_MODEL=2x~Is Not a Rig Model Number.~"},
      {"-2", nullptr, false, 0, 0, "KELVO_RIG_MODEL=-2~Is Not a Rig Model Number.~"},
      {"0", nullptr, false, 0, 0, "KELVO_RIG_MODEL=0~Is Not a Rig Model Number.~"},
      {"99999999999", nullptr, false, 0, 0, "Is Not a Rig Model Number.~"},
      {"99999", nullptr, false, 0, 0,
       "KELVO_RIG_MODEL=99999~Is No Rig Model the Rig Library Knows.~"},
      // What the screen cannot show, and "~" that would end a line, are "?".
      {"\x1b[2J~1", nullptr, false, 0, 0, "KELVO_RIG_MODEL=?[2J?1~Is Not a Rig Model Number.~"},
  };
  for (const Case& c : cases) {
    std::map<std::string, const char*> env = {{"KELVO_RIG_PORT", "localhost:4532"}};
    if (c.model) env["KELVO_RIG_MODEL"] = c.model;
    if (c.speed) env["KELVO_RIG_SPEED"] = c.speed;
    const RigSetting s = RigSettingFromEnvironment(
        [&](const char* name) {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second;
        },
        HamlibKnowsModel);
    const std::string name = c.model ? c.model : "(unset)";
    ASSERT_EQ(s.config.has_value(), c.rig) << name;
    if (c.rig) {
      EXPECT_EQ(s.config->model, c.wantModel) << name;
      EXPECT_EQ(s.config->speed, c.wantSpeed) << name;
      EXPECT_EQ(s.config->port, "localhost:4532") << name;
    }
    if (!c.warning) {
      EXPECT_EQ(s.warning, "") << name;
      continue;
    }
    EXPECT_NE(s.warning.find(c.warning), std::string::npos) << name << ": " << s.warning;
    EXPECT_NE(s.warning.find(c.rig ? "Kelvo Uses the Rig Model's Own Speed.~"
                                   : "Kelvo Runs Without a Rig.~"),
              std::string::npos)
        << name;
    EXPECT_EQ(s.warning.back(), '~') << name;
  }
}

TEST(RigConfigTest, AVeryLongValueIsShownShortened) {
  const std::string model(300, 'x');
  const RigSetting s = RigSettingFromEnvironment(
      [&](const char* name) {
        return std::string(name) == "KELVO_RIG_MODEL" ? model.c_str() : nullptr;
      },
      HamlibKnowsModel);
  EXPECT_FALSE(s.config);
  EXPECT_NE(s.warning.find("KELVO_RIG_MODEL=" + std::string(32, 'x') + "...~"), std::string::npos)
      << s.warning;
}

}  // namespace
}  // namespace kelvo
