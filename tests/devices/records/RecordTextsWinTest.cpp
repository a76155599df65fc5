// The built-in record texts equal the resource script's string table, and the loader reads it.
#include <gtest/gtest.h>

#include <windows.h>

#include "DeviceColumns.h"
#include "RecordTextsWin.h"
#include "records_res.h"

namespace {

TEST(RecordTexts, StringTableMatchesBuiltInTexts) {
  // Keeps the loop below from passing without having compared anything.
  ASSERT_GT(BuiltInRecordTextCount(), 40);
  for (int i = 0; i < BuiltInRecordTextCount(); ++i) {
    const unsigned int id = BuiltInRecordTextId(i);
    char text[128] = "";
    ASSERT_TRUE(LoadRecordTextFromStringTable(id, text, sizeof text)) << id;
    EXPECT_STREQ(text, BuiltInRecordText(id)) << id;
  }
}

TEST(RecordTexts, InstalledLoaderFillsColumnNames) {
  // The loader is global and has to be in place before LoadColumnNames, which reads its texts
  // through it. The null at the end removes it again for later tests.
  SetRecordTextLoader(LoadRecordTextFromStringTable);
  LoadColumnNames();
  EXPECT_STREQ(GetColumnName(COLUMN_FIRMWARE), "Firmware Version");
  EXPECT_EQ(FindColumn("Status"), COLUMN_STATUS);
  char text[8] = "";
  LoadRecordText(IDS_PORT_NO_PRINTER, text, sizeof text);
  // Seven characters and the terminator fill the 8 bytes.
  EXPECT_STREQ(text, "No Prin");
  SetRecordTextLoader(nullptr);
}

}  // namespace
