/*
 * Runs DecimalValue over a table of texts: spaces around the number, a leading sign and a point
 * with digits on one side are accepted, while text that is not wholly such a number gives 0.
 */
#include "setup/decimal_text.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(DecimalTextTest, Values) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.5", 1.5}, {"-33.9", -33.9}, {"+4", 4},  {" 45.3 ", 45.3},   {"5.", 5},
      {".5", 0.5},  {"0", 0},         {"", 0},    {"  ", 0},          {".", 0},
      {"-", 0},     {"1.2.3", 0},     {"1e5", 0}, {"abc", 0},         {"nan", 0},
      {"inf", 0},   {"- 5", 0},       {"4 5", 0}, {"18.068", 18.068}, {"0x10", 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kelvo
