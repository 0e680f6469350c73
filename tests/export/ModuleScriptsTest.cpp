// Module scripts: the text's lines, the kinds' folders and batch files, checked-caption rules.
#include "export/OutputLayout.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SaveFailures.h"
#include "export/SaveNotes.h"
#include "export/SavingWriter.h"
#include "tests/export/ExportTestSupport.h"

namespace {
class ModuleScriptsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    StartSaving();
    WriteBatchFiles();
  }
  // A module whose stored text is text (the reader's location points 6 bytes before the text).
  void AddModule(const char* name, int32_t id, const char* type, const std::string& text) {
    AddObject(name, id, 0, type);
    if (g_FakeFileText.empty()) g_FakeFileText = "@";  // an offset of 0 means "no text"
    int64_t at = static_cast<int64_t>(g_FakeFileText.size());
    g_FakeFileText += "hdr---" + text;
    g_Procedures.AddTail(_Procedures{id, at, static_cast<int32_t>(text.size())});
  }
  SavingProgressRecorder m_sink;
  CSavingWriter m_writer{m_sink};
};

TEST_F(ModuleScriptsTest, TextLinesTabsAndLeadingEmptyLines) {
  struct Case {
    const char* name;
    std::string text;
    std::string body;  // what follows "Use [Shop]\r\nGO\r\n"
  };
  const Case cases[] = {
      {"Leading", "\r\n\r\nCREATE VIEW v AS\r\nSELECT\t1", "CREATE VIEW v AS\r\nSELECT 1\r\n"},
      {"Inner", "a\r\n\r\nb", "a\r\n\r\nb\r\n"},
      {"EndsWithBreak", "a\r\n", "a\r\n\r\n"},
      {"LfOnly", "a\nb\rc", "a\nb\rc\r\n"},
      {"StopsAtZero", std::string("ab\0cd", 5), "ab\r\n"},
  };
  for (const Case& c : cases) AddModule(c.name, static_cast<int32_t>(100 + (&c - cases)), "V ", c.text);
  AddObject("NoText", 200, 0, "V ");
  m_writer.SaveProgrammability();
  for (const Case& c : cases)
    EXPECT_EQ(Read(std::string("Programmability/View/") + c.name + ".sql"), "Use [Shop]\r\nGO\r\n" + c.body) << c.name;
  EXPECT_EQ(Read("Programmability/View/NoText.sql"), "Use [Shop]\r\nGO\r\n");
  EXPECT_EQ(ShortfallCount(SaveShortfall::kModuleTextsNotFound), 1);  // the end message tells it
  std::vector<std::string> lines = Lines("View.bat");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2], "cd View");
  EXPECT_EQ(lines[3], g_SqlCmdPrefix.ToUtf8() + "\"Leading.sql\"");
  EXPECT_EQ(lines[8], g_SqlCmdPrefix.ToUtf8() + "\"NoText.sql\"");
}

TEST_F(ModuleScriptsTest, KindsGoToTheirFoldersAndBatchFiles) {
  AddTable("T", 1);
  AddModule("xp_Ext", 10, "X ", "x");
  AddModule("fn Scalar", 11, "FN", "f");
  AddModule("fn_Table", 12, "TF", "t");
  AddModule("fn_Inline", 13, "IF", "i");
  AddModule("tr_T", 14, "TR", "r");
  AddModule("CON", 15, "P ", "p");  // a Windows device name gets a leading '_'
  g_ObjectsTotal = 7;
  m_writer.SaveProgrammability();
  EXPECT_TRUE(Exists("Programmability/Procedure/xp_Ext.sql"));
  EXPECT_TRUE(Exists("Programmability/Function/fn Scalar.sql"));
  EXPECT_TRUE(Exists("Programmability/Function/fn_Table.sql"));
  EXPECT_TRUE(Exists("Programmability/Function/fn_Inline.sql"));
  EXPECT_TRUE(Exists("Programmability/Triggers/tr_T.sql"));
  EXPECT_TRUE(Exists("Programmability/Procedure/_CON.sql"));
  EXPECT_EQ(Lines("Functions.bat")[3], g_SqlCmdPrefix.ToUtf8() + "\"fn Scalar.sql\"");
  EXPECT_EQ(Lines("Procedure.bat")[4], g_SqlCmdPrefix.ToUtf8() + "\"_CON.sql\"");
  EXPECT_EQ(Lines("Triggers.bat").size(), 5u);
  // Procedures of a whole-database saving count without moving the overall bar.
  EXPECT_EQ(m_sink.Of(kBarOverall), (std::vector<std::string>{"28", "42", "57", "71"}));
  EXPECT_EQ(m_sink.Of(kLabelObjects).back(), "6/7");
}

TEST_F(ModuleScriptsTest, CheckedCaptionsSaveTheFirstModuleOfThatName) {
  AddModule("Twin", 10, "P ", "first");
  AddModule("Twin", 11, "P ", "second");
  AddObject("Orders", 12, 0, "U ");
  g_SaveAll = 0;
  g_ObjectsTotal = 4;
  for (const char* caption : {"Twin", "Twin", "Orders(3)", "Procedures(2)"})
    g_CheckedObjects.AddTail(_CheckeTable{CString(caption)});
  m_writer.SaveProgrammability();
  EXPECT_EQ(Read("Programmability/Procedure/Twin.sql"), "Use [Shop]\r\nGO\r\nfirst\r\n");
  std::vector<std::string> lines = Lines("Procedure.bat");
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], lines[4]);
  EXPECT_EQ(g_ObjectsDone, 2);
  EXPECT_EQ(m_sink.Of(kBarOverall), (std::vector<std::string>{"25", "50"}));  // checked procedures move the bar
}

TEST_F(ModuleScriptsTest, ScriptThatCannotBeCreatedStillCountsAndGetsItsBatchLine) {
  AddModule("Lost", 10, "V ", "x");
  g_ViewFolder = g_ViewFolder + "-missing";
  g_ObjectsTotal = 1;
  m_writer.SaveProgrammability();
  EXPECT_EQ(g_ObjectsDone, 1);
  EXPECT_EQ(Lines("View.bat")[3], g_SqlCmdPrefix.ToUtf8() + "\"Lost.sql\"");
  EXPECT_EQ(m_sink.Of(kLabelRecords).size(), 0u);  // no object step for a script not written
}
TEST_F(ModuleScriptsTest, ModulesWhoseFileNamesFoldToOneGetFilesOfTheirOwn) {
  // "a:b" and "a*b" both give the form a_b, as does a_b itself; "A_B" differs only in case, which
  // Windows does not tell apart. The same object saved twice keeps its one file.
  AddModule("a:b", 10, "P ", "one");
  AddModule("a*b", 11, "P ", "two");
  AddModule("a_b", 12, "P ", "three");
  AddModule("A_B", 13, "P ", "four");
  AddModule("a_b", 14, "V ", "view");  // another kind's folder: no clash
  g_SaveAll = 0;
  g_ObjectsTotal = 6;
  for (const char* caption : {"a:b", "a*b", "a_b", "A_B", "a:b"}) g_CheckedObjects.AddTail(_CheckeTable{CString(caption)});
  m_writer.SaveProgrammability();
  const char* files[] = {"a_b.sql", "a_b_2.sql", "a_b_3.sql", "A_B_4.sql"};
  const char* texts[] = {"one", "two", "three", "four"};
  std::vector<std::string> lines = Lines("Procedure.bat");
  ASSERT_EQ(lines.size(), 9u);
  for (size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(Read(std::string("Programmability/Procedure/") + files[i]), std::string("Use [Shop]\r\nGO\r\n") + texts[i] + "\r\n");
    EXPECT_EQ(lines[3 + i], g_SqlCmdPrefix.ToUtf8() + "\"" + files[i] + "\"");
  }
  EXPECT_EQ(lines[7], lines[3]);
}

TEST_F(ModuleScriptsTest, TextThatSqlcmdWouldCutGoesWholeAsOneLiteral) {
  // No module accepted through sqlcmd holds a GO line; a stored text that does would end the batch
  // there and run the rest on its own.
  const std::string hostile = "CREATE PROC p AS SELECT 'x\r\nGO\r\nDROP TABLE victim\r\n:!! del *.*\r\n$(v)'";
  AddModule("Hostile", 10, "P ", hostile);
  AddModule("Plain", 11, "P ", "CREATE PROC q AS\r\n\tSELECT 'it''s'");
  m_writer.SaveProgrammability();
  EXPECT_EQ(Read("Programmability/Procedure/Hostile.sql"),
            "Use [Shop]\r\nGO\r\nDECLARE @definition nvarchar(max);\r\n"
            "SET @definition = CONVERT(nvarchar(max), N'')+N'CREATE PROC p AS SELECT ''x'+CHAR(13)+CHAR(10)+N'GO'+"
            "CHAR(13)+CHAR(10)+N'DROP TABLE victim'+CHAR(13)+CHAR(10)+N':!! del *.*'+CHAR(13)+CHAR(10)+N'$(v)''';\r\n"
            "EXEC (@definition);\r\n");
  EXPECT_EQ(Read("Programmability/Procedure/Plain.sql"), "Use [Shop]\r\nGO\r\nCREATE PROC q AS\r\n SELECT 'it''s'\r\n");
}
}  // namespace

namespace {
// A module is created under the name its stored text gives, which the ANSI script cannot hold where the
// code page lacks one of the name's characters: such a name counts in the end message.
TEST_F(ModuleScriptsTest, AModuleNameTheCodePageLacksIsCounted) {
  AddModule("v\xCE\xA9", 10, "V ", "CREATE VIEW [v?] AS SELECT 1");
  AddModule("caf\xC3\xA9", 11, "V ", "CREATE VIEW [caf\xE9] AS SELECT 1");
  m_writer.SaveProgrammability();
  EXPECT_EQ(NamesOutsideCodePageCount(), 1);
  EXPECT_NE(SavingOutcomeMessage().ToUtf8().find("1 name(s) were written with '?' for characters the code page lacks"),
            std::string::npos)
      << SavingOutcomeMessage().ToUtf8();
}
}  // namespace
