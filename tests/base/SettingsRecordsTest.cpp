// Platform-free parts of the settings: the model table's limits, band sections, default window.
#include "SettingsRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the limits at which the model table refuses a row, and the section names and centred
// rectangle that the settings fall back on.
TEST(SettingsRecords, ModelTableTakesRowsThatFitUpToEight) {
  DeviceOidTable table;
  EXPECT_TRUE(table.AddRow("ABCD", std::string(49, '1').c_str()));
  EXPECT_FALSE(table.AddRow("ABCDE", "1.2"));
  EXPECT_FALSE(table.AddRow("XY", std::string(50, '1').c_str()));
  // One row is in and the two refusals took no slot, so seven more make eight.
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(table.AddRow("M", "1.3"));
  EXPECT_TRUE(table.IsFull());
  EXPECT_FALSE(table.AddRow("N", "1.4"));
  EXPECT_EQ(table.count, 8);
  EXPECT_STREQ(table.rows[0].model, "ABCD");
}

TEST(SettingsRecords, BandSectionsAndTheDefaultWindow) {
  EXPECT_STREQ(GetControlBarSection(1), "General\\ControlBars\\Bar1");
  EXPECT_STREQ(GetControlBarSection(3), "General\\ControlBars\\Bar3");
  // Odd sizes are halved downwards, to 640 and 512, giving 330, 292, 950, 732.
  WindowRectangle r = GetDefaultWindowRectangle(1281, 1025);
  EXPECT_EQ(r.left, 640 - 310);
  EXPECT_EQ(r.top, 512 - 220);
  EXPECT_EQ(r.right, 640 + 310);
  EXPECT_EQ(r.bottom, 512 + 220);
}

}  // namespace
