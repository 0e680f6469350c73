// The output folder's fixed files: seeded scripts, the database script and the batch files.
#include <filesystem>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "tests/export/ExportTestSupport.h"

namespace {
const std::string kPrefix = "sqlcmd -S localhost -f " + std::to_string(GetAnsiCodePage()) + " -I -x -i ";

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
  // The check constraints and foreign keys come after the data, so that no row waits for a parent row
  // inserted later and no old row is refused by a constraint the original did not check it against.
  const char* const calls[] = {"CALL Tables_Create", "CALL PrimaryKey",   "CALL Indexes",   "CALL UniqueKey",
                               "CALL Tables_Data",   "CALL Constraints",  "CALL ForeignKey", "CALL Procedure"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lines[3 + 2 * i], calls[i]) << i;
    if (i < 7) {
      EXPECT_EQ(lines[4 + 2 * i], "CD..") << i;
    }
  }
  for (int i : {18, 19, 21, 22, 24, 25}) EXPECT_EQ(lines[i], "CD..") << i;
  EXPECT_EQ(lines[20], "CALL Functions");
  EXPECT_EQ(lines[26], "CALL Triggers");
}

// The scripts name the database by the last element of a stored path, without its extension: the
// server builds the data file's path from the name. A plain name stays as stored.
TEST_F(OutputLayoutTest, DatabaseNamedByAPathIsCreatedByItsFileName) {
  const struct {
    const char16_t* stored;
    const char* scripts;
  } cases[] = {
      {u"C:\\DBS\\NORTHWND.MDF", "NORTHWND"},
      {u"E:\\GITPROJECTS\\NERDDINNER70027\\NERDDINNER\\APP_DATA\\NERDDINNER.MD", "NERDDINNER"},
      {u"/srv/data/shop.mdf", "shop"},
      {u"D:shop.v2.mdf", "shop.v2"},
      {u"C:\\DBS\\", "DBS"},
      {u"My.Db", "My.Db"},
      {u"Plain]Name", "Plain]Name"},
  };
  for (const auto& c : cases) {
    g_DbName = CString(c.stored);
    EXPECT_EQ(ScriptDatabaseName().ToUtf8(), c.scripts) << c.scripts;
  }
  g_DbName = CString(u"C:\\DBS\\NORTHWND.MDF");
  StartSaving();
  WriteBatchFiles();
  EXPECT_EQ(Read("CreateDatabase.sql"), "USE master\r\nCreate Database [NORTHWND]\r\n");
  EXPECT_EQ(Read("UniqueKey/UniqueKeys.sql"), "Use [NORTHWND]\r\n");
  EXPECT_EQ(g_DbName, CString(u"C:\\DBS\\NORTHWND.MDF"));  // the tree and grid keep the stored name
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

namespace {
// The end message: one clause per count that is not 0, files first; success only when all are 0.
TEST(SavingOutcomeMessage, TellsEachCountThatIsNotZero) {
  struct Case {
    int files, tablesShort, values, modules, checks;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, "Saving Completed Successfully."},
      {2, 0, 0, 0, 0, "Saving Completed, but 2 file(s) could not be written completely."},
      {0, 0, 5, 0, 0, "Saving Completed, but 5 value(s) were not saved."},
      {0, 3, 0, 1, 0, "Saving Completed, but 3 table(s) have fewer rows than their row count and 1 module text(s) were not found."},
      {1, 11, 4, 8, 6,
       "Saving Completed, but 1 file(s) could not be written completely, 11 table(s) have fewer rows than their row "
       "count, 4 value(s) were not saved, 8 module text(s) were not found and 6 check constraint(s) were left out."},
  };
  for (const Case& c : cases) {
    ResetSaveFailures();
    for (int i = 0; i < c.files; ++i) {
      NoteSaveFailure(CString::Format("f%d", i));
      NoteSaveFailure(CString::Format("f%d", i));  // a file is counted once
    }
    NoteShortfall(SaveShortfall::kTablesShort, c.tablesShort);
    for (int i = 0; i < c.values; ++i) NoteShortfall(SaveShortfall::kValuesNotSaved);
    NoteShortfall(SaveShortfall::kModuleTextsNotFound, c.modules);
    NoteShortfall(SaveShortfall::kChecksLeftOut, c.checks);
    EXPECT_EQ(SavingOutcomeMessage().ToUtf8(), c.message);
  }
  // A 2000 file: one clause without a count, after the counted shortfalls.
  ResetSaveFailures();
  NoteShortfall(SaveShortfall::kNotSavedFrom2000);
  EXPECT_EQ(SavingOutcomeMessage().ToUtf8(),
            "Saving Completed, but rows, keys, module texts and check constraints are not saved from SQL Server 2000 files.");
  NoteSaveFailure(CString("f"));
  EXPECT_EQ(SavingOutcomeMessage().ToUtf8(),
            "Saving Completed, but 1 file(s) could not be written completely and rows, keys, module texts and check "
            "constraints are not saved from SQL Server 2000 files.");
  ResetSaveFailures();
  EXPECT_EQ(ShortfallCount(SaveShortfall::kValuesNotSaved), 0);
  EXPECT_EQ(SavingOutcomeMessage(), CString("Saving Completed Successfully."));
}
}  // namespace
