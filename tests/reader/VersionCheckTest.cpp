// The version check on the boot page's version word, the refusal of other versions, the end state of an
// analysis, and the database name rules of the boot page.
#include <gtest/gtest.h>

#include <chrono>

#include "reader/MdfRepair.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PageBuilder.h"

namespace {

const char kRefusal[] = "Version of file is not appropriate, Please select right SQL file version";
const char kBootDamaged[] =
    "The boot page of the file (page 9) is damaged or missing, so the file's version cannot be read. "
    "Please select another copy of the file.";
// A file of nothing but a boot page holds no catalogue: it is read, and told as damaged.
const char kNoCatalogue[] =
    "The data file is damaged: its catalogue could not be found. Tables, rows and other objects may be "
    "missing from what is shown and saved.";

// A file of ten empty pages whose boot page (page 9, of the boot page's type) holds the given version
// bytes and name units.
std::string BootFile(uint8_t low, uint8_t high, const std::u16string& name = u"db") {
  SyntheticFile file(10);
  SyntheticPage& boot = file.Page(9);
  boot.U8(1, 13).U8(100, low).U8(101, high).U8(102, 0xEE).U8(103, 0xEE);  // bytes 2 and 3 are not looked at
  for (size_t i = 0; i < name.size() && i < 128; ++i) boot.U16(148 + 2 * i, name[i]);
  return file.Write("boot");
}

struct VersionCase {
  uint8_t low, high;
  int format;  // 2000, 2005, 2008, or 0 for refused
};

TEST(VersionCheck, VersionWordSelectsTheFormatOrRefusesTheFile) {
  const VersionCase cases[] = {{27, 2, 2000}, {99, 2, 2005}, {143, 2, 2008}, {99, 3, 0},
                               {149, 2, 0},   {194, 2, 0},   {27, 0, 0},    {0, 0, 0}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + "," + std::to_string(c.high));
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(BootFile(c.low, c.high), sink));
    EXPECT_EQ(g_Is2000 != 0, c.format == 2000);
    EXPECT_EQ(g_Is2005 != 0, c.format == 2005);
    EXPECT_EQ(g_Is2008 != 0, c.format == 2008);
    EXPECT_EQ(g_DbFileSize, 10u * 8192);
    EXPECT_EQ(g_AnalysisRunning, 0);
    if (c.format == 0) {
      ASSERT_EQ(sink.messages.size(), 1u);
      EXPECT_EQ(sink.messages[0], kRefusal);
      EXPECT_FALSE(g_MdfFile.IsOpen()) << "a refused file is closed";
      EXPECT_TRUE(sink.calls.empty()) << "no analysis runs for a refused file";
    } else {
      EXPECT_EQ(sink.messages, std::vector<std::string>{kNoCatalogue});
      EXPECT_TRUE(g_MdfFile.IsOpen());
      EXPECT_EQ(sink.calls, (std::vector<std::string>{"show", "pos 0", "start timer", "stop timer", "pos 100", "hide"}));
      EXPECT_EQ(g_AnalysisDone, 1);
      EXPECT_EQ(g_ProgressAnimate, 0);
      EXPECT_EQ(g_ProgressPos, 0);
      EXPECT_EQ(g_DbName.ToUtf8(), "db");
    }
  }
}

// With the program's pacing, the analysis keeps a one-second pause before the bar goes to 100 and holds
// it there for three seconds before hiding it.
class TimedSink : public RecordingSink {
 public:
  using Clock = std::chrono::steady_clock;
  void SetProgressPos(int pos) override {
    if (pos == 100) at100 = Clock::now();
    RecordingSink::SetProgressPos(pos);
  }
  void StopProgressTimer() override {
    stopped = Clock::now();
    RecordingSink::StopProgressTimer();
  }
  void ShowProgress(bool show) override {
    if (!show) hidden = Clock::now();
    RecordingSink::ShowProgress(show);
  }
  Clock::time_point stopped, at100, hidden;
};

TEST(VersionCheck, AnalysisEndsWithItsTwoPausesWhenPaced) {
  const std::string path = BootFile(143, 2);
  ResetAsOpenDoes();
  ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(path)));
  TimedSink sink;
  CMdf_Repair reader;
  reader.SetHost(&sink);
  SetPacing(true);
  reader.CheckFileVersion();
  SetPacing(false);
  using std::chrono::milliseconds;
  EXPECT_GE(std::chrono::duration_cast<milliseconds>(sink.at100 - sink.stopped).count(), 1000);
  EXPECT_GE(std::chrono::duration_cast<milliseconds>(sink.hidden - sink.at100).count(), 3000);
  EXPECT_EQ(g_AnalysisDone, 1);
}

TEST(VersionCheck, FileTooShortForTheBootPageIsRefusedAsOneWithoutABootPage) {
  SyntheticFile file(5);
  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(file.Write("short"), sink));
  EXPECT_FALSE(g_Is2000 || g_Is2005 || g_Is2008);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], kBootDamaged);
}

TEST(VersionCheck, LaterVersionsOfRealFilesAreRefused) {
  for (const char* name : {"v661-bookshop", "v706-musicstore"}) {
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(MdfPath(name), sink));
    EXPECT_FALSE(g_Is2000 || g_Is2005 || g_Is2008) << name;
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], kRefusal);
    EXPECT_FALSE(g_MdfFile.IsOpen());
  }
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

TEST(DatabaseName, EndsAtFillersBlankRunsAndZeros) {
  const char16_t F = 0x2020;
  struct NameCase {
    std::u16string stored;
    std::u16string name;
  } cases[] = {
      {u"pubs" + Repeat(u' ', 124), u"pubs"},
      {u"model" + Repeat(u' ', 123), u"model"},  // a run of blanks that starts at an odd position
      {u"sales db" + Repeat(u' ', 120), u"sales_db"},
      {u"Northwind" + Repeat(F, 119), u"Northwind"},
      {Repeat(u'A', 64), Repeat(u'A', 64)},
      // Names of attached files run past 64 units; the field holds 128.
      {u"E:\\" + Repeat(u'X', 76) + Repeat(F, 49), u"E:\\" + Repeat(u'X', 76)},
      {Repeat(u'B', 128), Repeat(u'B', 128)},
      // A lone filler ends the name one unit early; a zero ends it where it stands.
      {u"ab" + std::u16string(1, F) + u"cd", u"a"},
      {std::u16string(u"ab\0cd", 5) + Repeat(F, 10), u"ab"},
      {u"x  y" + Repeat(u' ', 124), u"x__y"},  // two blanks are no end; four are
      {u"\u0141\u00f3d\u017a" + Repeat(F, 124), u"\u0141\u00f3d\u017a"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(CString(c.name).ToUtf8());
    ResetAsOpenDoes();
    ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(BootFile(99, 2, c.stored))));
    CMdf_Repair::ReadDatabaseName();
    EXPECT_EQ(g_DbName.str(), c.name);
  }
}

}  // namespace
