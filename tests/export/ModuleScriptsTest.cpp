// Module scripts: the text's lines, the kinds' folders and batch files, checked-caption rules.
#include "browser/DdlPreview.h"
#include "export/ModuleOrder.h"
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
      // Lone LF line ends (most modules of real 2008 files): each is kept as it was stored, so the
      // server gets the text's own bytes, and ends a line as it ends a row of the preview.
      {"LfLines", "\n\nCREATE VIEW v AS\nSELECT\t1\n\nFROM t\r\nWHERE x\rY\n",
       "CREATE VIEW v AS\nSELECT 1\n\nFROM t\r\nWHERE x\rY\n\r\n"},
      {"StopsAtZero", std::string("ab\0cd", 5), "ab\r\n"},
  };
  for (const Case& c : cases) AddModule(c.name, static_cast<int32_t>(100 + (&c - cases)), "V ", c.text);
  AddObject("NoText", 200, 0, "V ");
  m_writer.SaveProgrammability();
  for (const Case& c : cases) {
    const std::string script = Read(std::string("Programmability/View/") + c.name + ".sql");
    EXPECT_EQ(script, "Use [Shop]\r\nGO\r\n" + c.body) << c.name;
    // The script's lines (ended by CR LF or a lone LF, as sqlcmd reads them) are the preview's rows.
    std::vector<std::string> scriptLines;
    std::string line;
    for (size_t i = std::string("Use [Shop]\r\nGO\r\n").size(); i < script.size(); ++i) {
      if (script.compare(i, 2, "\r\n") == 0 || script[i] == '\n') {
        scriptLines.push_back(line);
        line.clear();
        i += script[i] == '\r';
      } else {
        line += script[i];
      }
    }
    std::vector<std::string> rows;
    const size_t zero = c.text.find('\0');
    for (const CString& row : DefinitionRows(CString::FromUtf8(c.text.substr(0, zero)))) rows.push_back(row.ToUtf8());
    EXPECT_EQ(scriptLines, rows) << c.name;
  }
  EXPECT_EQ(Read("Programmability/View/NoText.sql"), "Use [Shop]\r\nGO\r\n");
  EXPECT_EQ(ShortfallCount(SaveShortfall::kModuleTextsNotFound), 1);  // the end message tells it
  std::vector<std::string> lines = Lines("View.bat");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2], "cd View");
  EXPECT_EQ(lines[3], g_SqlCmdPrefix.ToUtf8() + "\"Leading.sql\"");
  EXPECT_EQ(lines[9], g_SqlCmdPrefix.ToUtf8() + "\"NoText.sql\"");
}

// A view or function is bound to the modules it names when it is created: within its batch file it
// comes after them. Procedures and triggers keep catalogue order.
TEST_F(ModuleScriptsTest, ViewsAndFunctionsComeAfterTheModulesTheyReferTo) {
  struct Module {
    const char* name;
    const char* type;
    const char* text;
  };
  const Module modules[] = {
      {"Summary by Quarter", "V ", "create view \"Summary by Quarter\" AS\nSELECT s.x FROM [Order Subtotals] s"},
      {"Summary by Year", "V ", "create view [Summary by Year] AS SELECT * FROM dbo.[Order Subtotals]"},
      {"Order Subtotals", "V ", "create view [Order Subtotals] AS SELECT 1 AS x FROM Orders JOIN BaseView b ON 1=1"},
      {"BaseView", "V ", "create view BaseView AS SELECT 1 AS y -- not from Later\r\n/* nor from Later */"},
      {"Later", "V ", "create view Later AS SELECT 'from BaseView x' AS z"},
      {"CycleA", "V ", "create view CycleA AS SELECT * FROM CycleB"},
      {"CycleB", "V ", "create view CycleB AS SELECT * FROM cyclea"},
      {"fn_Outer", "FN", "create function dbo.fn_Outer() returns int as begin return dbo.fn_Inner(1) end"},
      {"fn_Inner", "FN", "create function dbo.fn_Inner(@a int) returns int as begin return @a end"},
      {"p_Calls", "P ", "create proc p_Calls as exec [p_Later]"},
      {"p_Later", "P ", "create proc p_Later as select 1"},
  };
  int32_t id = 10;
  for (const Module& m : modules) AddModule(m.name, id++, m.type, m.text);
  g_ObjectsTotal = static_cast<int>(std::size(modules));
  m_writer.SaveProgrammability();
  auto batchOrder = [this](const char* batch) {
    std::vector<std::string> lines = Lines(batch);
    std::vector<std::string> names;
    for (size_t i = 3; i + 1 < lines.size(); ++i)
      names.push_back(lines[i].substr(lines[i].find('"') + 1, lines[i].rfind(".sql") - lines[i].find('"') - 1));
    return names;
  };
  EXPECT_EQ(batchOrder("View.bat"), (std::vector<std::string>{"BaseView", "Order Subtotals", "Summary by Quarter",
                                                               "Summary by Year", "Later", "CycleA", "CycleB"}));
  EXPECT_EQ(batchOrder("Functions.bat"), (std::vector<std::string>{"fn_Inner", "fn_Outer"}));
  EXPECT_EQ(batchOrder("Procedure.bat"), (std::vector<std::string>{"p_Calls", "p_Later"}));
  // The texts themselves are written as before.
  EXPECT_EQ(Read("Programmability/View/Summary by Year.sql"),
            "Use [Shop]\r\nGO\r\ncreate view [Summary by Year] AS SELECT * FROM dbo.[Order Subtotals]\r\n");
}

// The catalogue's dependency rows bind a view to what its text names in a form the text rule passes
// over (a bare name after a comma).
TEST_F(ModuleScriptsTest, DependencyRowsOrderWhatTheTextDoesNotShow) {
  AddModule("CommaJoin", 10, "V ", "create view CommaJoin as select * from t, Later");
  AddModule("Unbound", 11, "V ", "create view Unbound as select * from t, Later");
  AddModule("Later", 12, "V ", "create view Later as select 1 as a");
  g_ModuleDependencies.AddTail(_ModuleDependency{10, 12});
  g_ObjectsTotal = 3;
  m_writer.SaveProgrammability();
  std::vector<std::string> lines = Lines("View.bat");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], g_SqlCmdPrefix.ToUtf8() + "\"Unbound.sql\"");
  EXPECT_EQ(lines[4], g_SqlCmdPrefix.ToUtf8() + "\"Later.sql\"");
  EXPECT_EQ(lines[5], g_SqlCmdPrefix.ToUtf8() + "\"CommaJoin.sql\"");
}

TEST(ModuleReferences, NamesDelimitedAfterFromOrJoinOrCalled) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"SELECT a FROM t1 x JOIN [dbo].[t 2] ON 1=1", {"t1", "dbo", "t 2"}},
      {"select \"A\"\"B\" from dbo.V", {"A\"B", "dbo", "V"}},
      {"SELECT [a]]b] FROM\r\n  (SELECT 1) q", {"a]b"}},
      {"SELECT 'FROM x', N'[y]' -- FROM z\n/* [w] /* nested */ FROM u */ FROM real", {"real"}},
      {"SELECT dbo.f(1), g(2), s.dbo.h (3) FROM", {"f", "h"}},
      {"", {}},
      {"SELECT [unclosed", {"unclosed"}},
      {"SELECT 'unclosed FROM t", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const CString& n : ReferencedNames(CString::FromUtf8(c.text))) names.push_back(n.ToUtf8());
    EXPECT_EQ(names, c.names) << c.text;
  }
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
