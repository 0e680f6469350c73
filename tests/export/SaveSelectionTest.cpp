// What a saving takes (the checked captions' rules), the output folder's name and path, and the file-name
// forms of names from the data file.
#include <filesystem>

#include "export/FileNameForm.h"
#include "export/SaveSelection.h"
#include "platform/TextFileWriter.h"
#include "tests/support/Fixtures.h"
#include <gtest/gtest.h>

namespace {
// Checks how check marks in the object tree become a list of things to save, and how names from a
// database become folder and file names. CollectCheckedObjects and PrepareOutputFolder answer
// partly through globals (g_CheckedObjects, g_SavePath, g_SavePathChosen), so their tests put
// known values there before a call and compare them afterwards. Captions turns the checked list
// into UTF-8 strings for that comparison. The name functions are judged by their return values
// alone.
std::vector<std::string> Captions() {
  std::vector<std::string> out;
  for (const _CheckeTable& c : g_CheckedObjects) out.push_back(c.m_caption.ToUtf8());
  return out;
}

TEST(CollectCheckedObjects, WholeDatabaseOrTheCheckedCaptions) {
  // The registered items in the tree's order: root, Tables, tables, modules, module folders, Programmability.
  auto items = [](std::vector<bool> checks) {
    // The flags in checks are matched to these captions by position, so a case may give ten at
    // most. The third field is true for the first two items, the root and Tables.
    const char* captions[] = {"Shop", "Tables(2)", "Orders(830)", "a(b)(12)", "usp_Report", "Procedures(1)",
                              "Functions(0)", "Views(0)", "Triggers(0)", "Programmability"};
    std::vector<TreeItemCheck> list;
    for (size_t i = 0; i < checks.size(); ++i) list.push_back({CString(captions[i]), checks[i], i < 2});
    return list;
  };
  struct Case {
    bool root, tables, programmability;
    std::vector<bool> checks;
    int result;
    std::vector<std::string> captions;
  };
  // Result 1 comes from a checked root, or from Tables and Programmability together; the list then
  // stays empty although single items are checked too. Otherwise the result is 2 and the list
  // holds the checked captions in tree order, without "Tables(2)" even where that item is checked.
  // Nothing checked also gives 2, with an empty list.
  const Case cases[] = {
      {true, false, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 1, {}},
      {false, true, true, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, {}},
      {false, true, false, {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 2, {"Orders(830)", "a(b)(12)"}},
      {false, false, true, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 2,
       {"usp_Report", "Procedures(1)", "Functions(0)", "Views(0)", "Triggers(0)", "Programmability"}},
      {false, false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, {}},
  };
  for (const Case& c : cases) {
    // A stale entry goes in before the call, so a case passes only if the call clears the list
    // first, even where it then adds nothing.
    g_CheckedObjects.AddTail(_CheckeTable{CString("left over")});
    EXPECT_EQ(CollectCheckedObjects(c.root, c.tables, c.programmability, items(c.checks)), c.result);
    EXPECT_EQ(Captions(), c.captions);
  }
}

TEST(CollectCheckedObjects, TableNameIsTheCaptionBeforeItsLastParenthesis) {
  // The last '(' decides: in "a(b)(12)" it stands at index 4, which leaves "a(b)". A caption
  // without a parenthesis gives an empty name, not the caption itself.
  EXPECT_EQ(TableNameOfCaption(CString("a(b)(12)")), CString("a(b)"));
  EXPECT_EQ(TableNameOfCaption(CString("Procedures(3)")), CString("Procedures"));
  EXPECT_EQ(TableNameOfCaption(CString("usp_Report")), CString());
  EXPECT_EQ(TableNameOfCaption(CString()), CString());
}

TEST(OutputFolder, NameFromDatabaseAndLocalTime) {
  LocalDateTime t;
  t.year = 2026, t.month = 12, t.day = 18, t.hour = 14, t.minute = 5, t.second = 9;
  EXPECT_EQ(MakeOutputFolderName(CString("Sales"), t), CString("VLRecovered_Sales.mdf_14.05.09_12-18-26"));
  t.year = 2001, t.month = 1, t.day = 2, t.hour = 0, t.minute = 0, t.second = 0;
  // The colon and the backslash after C give two underscores, the six characters *?"<>| give six,
  // and the control character gives one. The percent sign stays here, unlike in the file-name
  // forms below, and ".mdf" is added although the name already ends in ".MDF".
  EXPECT_EQ(MakeOutputFolderName(CString("C:\\DBS\\A/B*?\"<>|%\x01.MDF"), t),
            CString("VLRecovered_C__DBS_A_B______%_.MDF.mdf_00.00.00_01-02-01"));
}

TEST(OutputFolder, MadeInTheChosenFolderWithOneSeparator) {
  std::string dir = MakeTempDir("folder");
  for (std::string chosen : {dir, dir + "/"}) {
    g_SavePathChosen = 0;
    ASSERT_TRUE(PrepareOutputFolder(CString::FromUtf8(chosen), CString("VLRecovered_x")));
    CString expected = CString::FromUtf8(chosen);
    if (!EndsWithPathSeparator(expected)) expected += kPathSeparator;
    EXPECT_EQ(g_SavePath.ToUtf8(), (expected + "VLRecovered_x" + kPathSeparator).ToUtf8());
    EXPECT_EQ(g_SavePathChosen, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/VLRecovered_x"));  // the second time it exists already
  }
  // A failed call must leave both globals as they were: a missing parent folder is not created,
  // and an empty path is refused.
  g_SavePathChosen = 0;
  g_SavePath = CString("kept");
  EXPECT_FALSE(PrepareOutputFolder(CString::FromUtf8(dir + "/missing"), CString("x")));
  EXPECT_FALSE(PrepareOutputFolder(CString(), CString("x")));
  EXPECT_EQ(g_SavePathChosen, 0);
  EXPECT_EQ(g_SavePath, CString("kept"));
  std::filesystem::remove_all(dir);
  g_SavePath.Empty();
}

TEST(FileNameForms, ReplaceWhatWindowsForbidsAndGuardSpecialNames) {
  struct Case {
    const char* name;
    const char* table;
    const char* module;
  };
  // The two forms differ in the space, which becomes '_' for tables and stays for modules. Each
  // forbidden character becomes one '_', so "\r\n" gives two. ".." passes through both forms
  // unchanged and is left to GuardedFileName.
  const Case cases[] = {
      {"Order Details", "Order_Details", "Order Details"},
      {"a\\b/c:d*e?f\"g<h>i|j%k", "a_b_c_d_e_f_g_h_i_j_k", "a_b_c_d_e_f_g_h_i_j_k"},
      {"line\r\nbreak\ttab", "line__break_tab", "line__break_tab"},
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},       // in the ANSI code page: kept
      {"\xe4\xb8\xad\xe6\x96\x87", "__", "__"},            // not in it: '_' so the batch line names the file
      {"..", "..", ".."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableFileNameForm(CString::FromUtf8(c.name)).ToUtf8(), c.table) << c.name;
    EXPECT_EQ(ModuleFileNameForm(CString::FromUtf8(c.name)).ToUtf8(), c.module) << c.name;
  }
  // Names of dots and spaces alone get '_' for each dot, while "...sql" has other characters and
  // stays. Device names are matched without regard to case, on the part before the extension and
  // past a trailing space; a longer word that merely begins with one, such as CONSOLE, is left
  // alone.
  EXPECT_EQ(GuardedFileName(CString("..")), CString("__"));
  EXPECT_EQ(GuardedFileName(CString(". .")), CString("_ _"));
  EXPECT_EQ(GuardedFileName(CString("...sql")), CString("...sql"));
  EXPECT_EQ(GuardedFileName(CString("con.sql")), CString("_con.sql"));
  EXPECT_EQ(GuardedFileName(CString("LPT1 .sql")), CString("_LPT1 .sql"));
  EXPECT_EQ(GuardedFileName(CString("COM0.sql")), CString("COM0.sql"));
  EXPECT_EQ(GuardedFileName(CString("CONSOLE.sql")), CString("CONSOLE.sql"));
  EXPECT_EQ(GuardedFileName(CString("CON_Create.sql")), CString("CON_Create.sql"));
}
}  // namespace
