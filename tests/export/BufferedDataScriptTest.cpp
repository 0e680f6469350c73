// The data script of a table is written through one open, buffered script: a saving held or ended in
// the middle of a table's rows finds every row written so far on disk as whole lines, and a script
// that cannot be opened is counted as a lost file once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "platform/TextFileWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
constexpr int kOrderDetailsRows = 2155;
constexpr int kStopAtRow = 1000;

class BufferedDataScript : public testing::Test {
 protected:
  void SetUp() override {
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind"), sink));
    m_dir = MakeTempDir("buffered-data");
    g_SavePath = CString::FromUtf8(m_dir) + kPathSeparator;
    g_SaveAll = 1;
    g_ObjectsDone = g_ObjectsTotal = 0;
    ResetSaveFailures();
    StartSaving();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
    g_SavePath.Empty();
  }
  std::string DataScript() const { return ReadWholeFile(m_dir + "/Tables_Data/Order_Details_Data.sql"); }
  std::string m_dir;
};

bool AtStopRow() { return g_RowsExpected == kOrderDetailsRows && g_RowsWritten == kStopAtRow; }

// At the chosen row of Order Details, looks at the data script as a user would while the saving is held
// there, then lets it go on or ends it. Elsewhere it says it will not stop, so the lines stay buffered.
class StopInsideTable : public ISavingControl {
 public:
  StopInsideTable(const std::string& script, bool end) : m_script(script), m_end(end) {}
  bool MayStop() const override { return AtStopRow(); }
  bool SafePoint() override {
    if (!AtStopRow()) return true;
    seen.push_back(ReadWholeFile(m_script));
    return !m_end;
  }
  std::vector<std::string> seen;

 private:
  std::string m_script;
  bool m_end;
};

// The Insert lines of a data script, after checking it ends with a whole line.
size_t InsertLines(const std::string& text) {
  EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
  std::vector<std::string> lines = SplitCrLf(text);
  size_t inserts = 0, goLines = 0, inBatch = 0;
  for (const std::string& line : lines) {
    if (line == "GO") {
      EXPECT_EQ(inBatch, static_cast<size_t>(kInsertsPerBatch));  // a GO line ends each full batch
      inBatch = 0;
      ++goLines;
    } else if (line.rfind("Insert into [Order Details] Values(", 0) == 0) {
      ++inserts;
      ++inBatch;
    }
  }
  EXPECT_EQ(lines.front(), "Use [NORTHWND]");
  // The database line, the date format line, the inserts and their GO lines, the empty piece after the
  // last CR LF.
  EXPECT_EQ(inserts + goLines + 3, lines.size());
  return inserts;
}

TEST_F(BufferedDataScript, HeldSavingFindsEveryRowWrittenSoFarOnDisk) {
  StopInsideTable control(m_dir + "/Tables_Data/Order_Details_Data.sql", false);
  CSavingWriter writer(NullProgressSink());
  ASSERT_EQ(writer.RunSaving(&control), SavingOutcome::kFinished);
  ASSERT_FALSE(control.seen.empty());
  for (const std::string& held : control.seen) EXPECT_EQ(InsertLines(held), static_cast<size_t>(kStopAtRow));
  EXPECT_EQ(InsertLines(DataScript()), static_cast<size_t>(kOrderDetailsRows));
  EXPECT_EQ(SaveFailureCount(), 0);
}

TEST_F(BufferedDataScript, EndedSavingLeavesTheRowsWrittenAsWholeLines) {
  StopInsideTable control(m_dir + "/Tables_Data/Order_Details_Data.sql", true);
  CSavingWriter writer(NullProgressSink());
  ASSERT_EQ(writer.RunSaving(&control), SavingOutcome::kEnded);
  ASSERT_EQ(control.seen.size(), 1u);
  EXPECT_EQ(InsertLines(control.seen[0]), static_cast<size_t>(kStopAtRow));
  EXPECT_EQ(InsertLines(DataScript()), static_cast<size_t>(kStopAtRow));
}

TEST_F(BufferedDataScript, ScriptThatCannotBeOpenedIsOneLostFile) {
  int32_t orderDetails = 0;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (t.m_name == CString("Order Details")) orderDetails = static_cast<int32_t>(t.m_objectId);
  ASSERT_NE(orderDetails, 0);
  const CString missing = CString::FromUtf8(m_dir + "/Tables_Data/missing.sql");
  g_RowsExpected = kOrderDetailsRows;
  g_RowsWritten = 0;
  CSavingWriter writer(NullProgressSink());
  writer.SaveTableData(missing, orderDetails, CString("Order Details"));
  EXPECT_EQ(writer.InsertsWritten(), 0);  // no line reached a file
  ASSERT_EQ(SaveFailureCount(), 1);
  EXPECT_EQ(SaveFailedFiles()[0], missing);
  EXPECT_FALSE(PathExists(missing));  // never created here
}
}  // namespace
