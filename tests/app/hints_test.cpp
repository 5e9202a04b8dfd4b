/*
 * Checks that HintFor gives the exact text for two known contexts and an empty string for three
 * others.
 */
#include "app/hints.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Hints, KnownAndUnknownContexts) {
  EXPECT_EQ(HintFor(18), "Quit Kelvo - Total Program Shutdawn");
  EXPECT_EQ(HintFor(23), "Select Browse Starting Point - \"Goto Log Entry\" ");
  EXPECT_EQ(HintFor(44), "");
  EXPECT_EQ(HintFor(0), "");
  EXPECT_EQ(HintFor(1004), "");
}

}  // namespace
}  // namespace kelvo
