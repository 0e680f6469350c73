// A damaged column record that declares a length beyond any value (more than a page) for a column whose
// layout puts it in a variable slot: the grid and the Insert values must come from the value's own bytes
// and the zeros after them, never from memory past the copy the formatter is handed. The sanitizer build
// catches any such read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/CellText.h"
#include "browser/ColumnTypeIds.h"
#include "browser/RecordDecoder.h"
#include "export/SavingWriter.h"
#include "tests/browser/RecordTestSupport.h"

namespace {
constexpr int16_t kDamagedLength = 24000;  // far beyond 8192 + the copy's zero tail

TEST(DamagedDeclaredLength, VariableSlotValueIsReadOnlyFromItsCopy) {
  struct Case {
    uint8_t type;
    bool gridEmpty;      // the declared length cannot be read at all: no text
    const char* insert;  // the Insert value, when fixed
  };
  const Case cases[] = {
      {kTypeBinary, true, nullptr},
      {kTypeDecimal, true, "NULL"},
      {kTypeNumeric, true, "NULL"},
      {kTypeChar, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const _SYSCOLUMNS column = WithLayout(Column(1, 1, c.type, kDamagedLength), -1, 1);
    RecordSpec r;
    r.columnCount = 1;
    r.vars = {Ascii("abc")};
    std::vector<uint8_t> page(8192, 0);
    const std::vector<uint8_t> record = r.Bytes();
    std::copy(record.begin(), record.end(), page.begin() + 96);
    // Bytes a read past the copy would meet if the copy lay next to the page.
    std::fill(page.begin() + 96 + record.size(), page.end(), 0x7F);

    const RecordPlan plan = BuildRecordPlan({column});
    std::vector<RecordCell> cells;
    ASSERT_TRUE(DecodeRecord(page.data(), 96, plan, cells));
    ASSERT_EQ(cells[0].state, RecordCell::kValue);
    ASSERT_EQ(cells[0].length, 3);

    const CString grid = GridCellText(page.data(), cells[0], plan.columns[0]);
    const CString insert = InsertValue(page.data(), cells[0], plan.columns[0]);
    if (c.gridEmpty) {
      EXPECT_TRUE(grid.IsEmpty()) << grid.ToUtf8();
    } else {
      // char: the value's bytes, then only the zeros of the copy.
      ASSERT_GE(grid.GetLength(), 3u);
      EXPECT_EQ(grid.Left(3).ToUtf8(), "abc");
      EXPECT_LE(grid.GetLength(), 8192u + 16u);
      EXPECT_EQ(grid.Mid(3).str().find_first_not_of(u'\0'), std::u16string::npos);
    }
    if (c.insert) {
      EXPECT_EQ(insert.ToUtf8(), c.insert);
    }
    EXPECT_EQ(insert.str().find(u'\x7F'), std::u16string::npos) << insert.ToUtf8();
  }
}
}  // namespace
