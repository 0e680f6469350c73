// The output folder's fixed files: seeded scripts, the database script and the batch files.
#include <filesystem>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "tests/export/ExportTestSupport.h"

namespace {
const std::string kPrefix = "sqlcmd -S localhost -x -i ";

class OutputLayoutTest : public ExportTest {};

TEST_F(OutputLayoutTest, SeedsFiveScriptsAndTheDatabaseScript) {
  g_DbName = CString("My]Db");
  StartSaving();
  WriteBatchFiles();
  for (const char* script : {"Constraints/Constraints.sql", "Indexes/Indexes.sql", "PrimaryKey/PrimaryKeys.sql",
                             "UniqueKey/UniqueKeys.sql", "ForeignKey/ForeignKeys.sql"})
    EXPECT_EQ(Read(script), "Use [My]]Db]\r\n") << script;
  EXPECT_EQ(Read("CreateDatabase.sql"), "USE master\r\nCreate Database [My]]Db]\r\n");
  for (const char* folder : {"Tables_Create", "Tables_Data", "Programmability/Procedure", "Programmability/Function",
                             "Programmability/View", "Programmability/Triggers"})
    EXPECT_TRUE(std::filesystem::is_directory(Out(folder))) << folder;
  EXPECT_EQ(SaveFailureCount(), 0);
}

TEST_F(OutputLayoutTest, KeyAndModuleBatchFiles) {
  StartSaving();
  WriteBatchFiles();
  EXPECT_EQ(Read("Constraints.bat"), "echo OFF. \r\ncd Constraints\r\n" + kPrefix + "Constraints.sql\r\n");
  EXPECT_EQ(Read("PrimaryKey.bat"), "echo OFF. \r\ncd PrimaryKey\r\n" + kPrefix + "PrimaryKeys.sql\r\n");
  // The module batch files' kind line stays open until the module writer runs; Functions changes into Function.
  EXPECT_EQ(Read("Functions.bat"), "echo OFF. \r\ncd Programmability\r\ncd Function");
  EXPECT_EQ(Read("Triggers.bat"), "echo OFF. \r\ncd Programmability\r\ncd Triggers");
  EXPECT_FALSE(Exists("Tables_Create.bat"));
}

TEST_F(OutputLayoutTest, ImportBatchHasItsTwentySevenLines) {
  StartSaving();
  WriteBatchFiles();
  std::vector<std::string> lines = Lines("Import.bat");
  ASSERT_EQ(lines.size(), 28u);  // 27 lines, each ended, and nothing after the last end
  EXPECT_EQ(lines[27], "");
  EXPECT_EQ(lines[0], "echo OFF");
  EXPECT_EQ(lines[1], "echo:");
  EXPECT_EQ(lines[2], kPrefix + "CreateDatabase.sql");
  EXPECT_EQ(lines[3], "CALL Tables_Create");
  EXPECT_EQ(lines[15], "CALL Tables_Data");
  EXPECT_EQ(lines[17], "CALL Procedure");
  for (int i : {18, 19, 21, 22, 24, 25}) EXPECT_EQ(lines[i], "CD..") << i;
  EXPECT_EQ(lines[20], "CALL Functions");
  EXPECT_EQ(lines[26], "CALL Triggers");
}

TEST_F(OutputLayoutTest, SecondSavingDoublesBatchLinesAndReplacesScripts) {
  StartSaving();
  WriteBatchFiles();
  std::string constraints = Read("Constraints.bat");
  std::string import = Read("Import.bat");
  g_DbName = CString("Other");
  StartSaving();
  WriteBatchFiles();
  EXPECT_EQ(Read("Constraints.bat"), constraints + constraints);
  EXPECT_EQ(Read("Import.bat"), import + import);
  EXPECT_EQ(Read("Indexes/Indexes.sql"), "Use [Other]\r\n");
}

TEST_F(OutputLayoutTest, ReadOnlyBatchFileIsMadeWritableAndAppended) {
  std::string path = Out("Indexes.bat");
  ASSERT_TRUE(WriteNewFile(CString::FromUtf8(path), "old\r\n"));
  std::filesystem::permissions(std::filesystem::u8path(path), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read);
  EXPECT_EQ(AppendLineToFile(CString(u"\r\n"), CString("Indexes.bat")), 1);
  EXPECT_EQ(Read("Indexes.bat"), "old\r\n\r\n");
  EXPECT_EQ(SaveFailureCount(), 0);
}

TEST_F(OutputLayoutTest, MissingOutputFolderIsCountedNotReportedAsSuccess) {
  g_SavePath = CString::FromUtf8(Out("missing")) + kPathSeparator;
  StartSaving();  // the folder's parent exists, so make it unmakeable: a file stands in its place
  std::filesystem::remove_all(std::filesystem::u8path(Out("missing")));
  ASSERT_TRUE(WriteNewFile(CString::FromUtf8(Out("missing")), ""));
  StartSaving();
  WriteBatchFiles();
  EXPECT_GE(SaveFailureCount(), 5 + 1 + 10);
  EXPECT_NE(SavingOutcomeMessage(), CString("Saving Completed Successfully."));
  ResetSaveFailures();
  EXPECT_EQ(SavingOutcomeMessage(), CString("Saving Completed Successfully."));
}
}  // namespace
