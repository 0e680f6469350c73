// A table's rows reach the server in batches of at most 1000 Inserts: a statement the server cannot
// read loses only its own batch, and no batch nears the server's limit on a batch's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "reader/MdfRepair.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
#ifndef _WIN32
// A 2008 file made from Northwind with more Order Details rows than one batch holds.
TEST(DataBatches, AMadeLargeFileIsSavedWithAGoLineAfterEvery1000Inserts) {
  const std::string dir = MakeTempDir("data-batches");
  const std::string made = dir + "/made.mdf";
  const fs::path maker = fs::path(__FILE__).parent_path().parent_path() / "bench" / "make_large_mdf.py";
  const std::string command = "python3 '" + maker.string() + "' '" + made + "' --rows 2500 --source '" +
                              MdfPath("v655-northwind") + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(made, sink));
  fs::create_directory(dir + "/out");
  StartWholeDatabaseSaving(dir + "/out");
  CSavingWriter writer(NullProgressSink());
  ASSERT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);

  int64_t inserts = 0;
  int largestTable = 0, largestTableGoLines = 0;
  for (const auto& e : fs::directory_iterator(dir + "/out/Tables_Data")) {
    std::vector<std::string> lines = SplitCrLf(ReadWholeFile(e.path().string()));
    ASSERT_GE(lines.size(), 3u) << e.path();
    // The session's lines stand once, at the top; they hold for every batch after them.
    EXPECT_EQ(lines[0], DatabaseLine().ToUtf8()) << e.path();
    EXPECT_EQ(lines[1], "Set DateFormat mdy") << e.path();
    EXPECT_EQ(lines.back(), "") << e.path();
    int tableInserts = 0, inBatch = 0, goLines = 0;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
      if (lines[i] == "GO") {
        EXPECT_EQ(inBatch, kInsertsPerBatch) << e.path() << " line " << i + 1;  // full batches before the last
        inBatch = 0;
        ++goLines;
        continue;
      }
      ASSERT_EQ(lines[i].rfind("Insert into ", 0), 0u) << e.path() << " line " << i + 1;
      ++inBatch;
      ++tableInserts;
    }
    EXPECT_TRUE(goLines == 0 || inBatch > 0) << e.path();  // no GO ends the script: its last batch holds rows
    EXPECT_LE(inBatch, kInsertsPerBatch) << e.path();
    inserts += tableInserts;
    if (tableInserts > largestTable) largestTable = tableInserts, largestTableGoLines = goLines;
  }
  EXPECT_EQ(inserts, writer.InsertsWritten());  // the GO lines are not counted as rows
  EXPECT_GT(largestTable, 2 * kInsertsPerBatch);
  EXPECT_EQ(largestTableGoLines, (largestTable - 1) / kInsertsPerBatch);
  g_MdfFile.Close();
  fs::remove_all(dir);
  g_SavePath.Empty();
}
#endif
}  // namespace
