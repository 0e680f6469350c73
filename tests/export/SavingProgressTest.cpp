// The saving progress steps and the safe points where a saving is held or ended.
#include <atomic>
#include <thread>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/support/Fixtures.h"
#include <filesystem>

namespace {
// Checks what a saving reports while it runs and what is on disk when it is held or ended part
// way. The progress tests drive CSaveProgress through global counters and read the changes a
// recording sink collected. The safe-point tests build a small catalogue, then run CSavingWriter
// with a control object that it asks at its safe points. EndAt ends a run at a chosen point, and
// CSavingGate holds a writer on a second thread until the test releases or ends it.
TEST(SavingProgress, DisplayFormOfAPath) {
  std::string p95(95, 'a'), p96(96, 'b');
  EXPECT_EQ(DisplayPathForm(CString("C:\\My Files\\x y.sql")), CString("C:\\My_Files\\x_y.sql"));
  EXPECT_EQ(DisplayPathForm(CString(p95.c_str())).ToUtf8(), p95);
  // Spaces become '_', and a space is put in after 95 characters: a name of 95 stays whole, one of
  // 96 gets a space before its last character.
  EXPECT_EQ(DisplayPathForm(CString(p96.c_str())).ToUtf8(), std::string(95, 'b') + " b");
}

TEST(SavingProgress, CountedAndRowSteps) {
  SavingProgressRecorder sink;
  CSaveProgress progress(sink);
  g_ObjectsDone = 2;
  g_ObjectsTotal = 7;
  // The step counts the object first and then shows it: 2 becomes 3, and 3 * 100 / 7 is cut down
  // to 42.
  progress.CountedStep();
  EXPECT_EQ(sink.Of(kBarOverall), std::vector<std::string>{"42"});
  EXPECT_EQ(sink.Of(kLabelObjects), std::vector<std::string>{"3/7"});

  sink.changes.clear();
  g_RowsExpected = 3;
  g_RowsWritten = 0;
  EXPECT_FALSE(progress.RowStep());
  EXPECT_FALSE(progress.RowStep());
  EXPECT_TRUE(progress.RowStep());
  // The bar shows whole percentages, 1 of 3 giving 33. The step that reaches g_RowsExpected
  // returns true and sets the bar to 100 twice, but writes its label once.
  EXPECT_EQ(sink.Of(kBarCurrent), (std::vector<std::string>{"33", "66", "100", "100"}));
  EXPECT_EQ(sink.Of(kLabelRecords), (std::vector<std::string>{"1/3", "2/3", "3/3"}));

  sink.changes.clear();
  progress.ObjectStep();
  EXPECT_EQ(sink.Of(kLabelRecords), std::vector<std::string>{"1/1"});
  EXPECT_EQ(sink.Of(kBarCurrent), (std::vector<std::string>{"0", "100"}));
}

// Ends the saving at its n-th safe point.
class EndAt : public ISavingControl {
 public:
  explicit EndAt(int n) : m_left(n) {}
  // With n = 1 the first call already returns false; with n = 3 two calls pass and the third ends
  // the saving. Later calls keep returning false, as the count goes on falling.
  bool SafePoint() override { return --m_left > 0; }
  int m_left;
};

class SafePointTest : public ExportTest {
 protected:
  void AddCatalogue() {
    AddTable("Orders", 10);
    AddColumn(10, "Id", 1, 56);
    AddObject("PK_Orders", 100, 10, "PK");
    AddIndex(10, "PK_Orders", 1);
    AddKey(10, 1, 1);
    AddObject("CK_Orders", 101, 10, "C ");
    // Stored texts are found by position and length in this string. The check expression starts at
    // 1, after the '@', and is 10 characters long, which makes the string 11 long so far.
    g_FakeFileText = "@([Id]>(0))";
    g_CheckConstraints.AddTail(_Check_Constraints{101, 1, 10});
    AddObject("v", 102, 0, "V ");
    g_FakeFileText += "hdr---CREATE VIEW v\r\nAS\r\nSELECT 1";
    // Position 11 is where "hdr---" begins, but the length 27 counts the text after those six
    // characters: 13 + 2 + 2 + 2 + 8 from CREATE to the final 1. Changing either text means
    // working out these numbers again.
    g_Procedures.AddTail(_Procedures{102, 11, 27});
  }
};

// Whatever safe point ends the saving, every script and batch file holds complete lines only (the
// module batch files' open header line excepted, which the module writer ends when it starts).
TEST_F(SafePointTest, EndedSavingLeavesOnlyCompleteLines) {
  AddCatalogue();
  SavingProgressRecorder sink;
  StartSaving();
  {
    CSavingWriter writer(sink);
    ASSERT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  }
  int points = 0;
  {
    struct Counter : ISavingControl {
      int* n;
      // Counts the point and lets the saving go on, so this complete run tells how many points the
      // loop below has to try.
      bool SafePoint() override { return ++*n, true; }
    } counter;
    counter.n = &points;
    StartSaving();
    CSavingWriter writer(sink);
    writer.RunSaving(&counter);
  }
  // Keeps the loop from passing with little or nothing tried.
  ASSERT_GT(points, 20);
  for (int n = 1; n <= points; ++n) {
    // gtest sets the fixture up once per test, so each round renews it by hand to start from a
    // fresh state. The last SetUp is paired with the TearDown that gtest itself runs after the
    // body.
    TearDown();
    SetUp();
    AddCatalogue();
    StartSaving();
    EndAt control(n);
    CSavingWriter writer(sink);
    ASSERT_EQ(writer.RunSaving(&control), SavingOutcome::kEnded) << n;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir)) {
      if (!e.is_regular_file()) continue;
      std::string text = ReadWholeFile(e.path().string());
      std::string name = e.path().filename().string();
      bool moduleBatch = name == "Procedure.bat" || name == "Functions.bat" || name == "Triggers.bat" || name == "View.bat";
      bool complete = text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
      // An open header line is accepted only if the file has a line starting with "cd " and no
      // sqlcmd call yet; once a call is written, the file must end in a line break like the
      // others.
      if (moduleBatch && !complete) complete = text.rfind("\r\ncd ") != std::string::npos && text.find("sqlcmd") == std::string::npos;
      EXPECT_TRUE(complete) << "end at " << n << ": " << name << " ends with '" << text.substr(text.size() > 20 ? text.size() - 20 : 0) << "'";
    }
  }
}

TEST_F(SafePointTest, HeldSavingWaitsAndGoesOnUnchanged) {
  AddCatalogue();
  StartSaving();
  CSavingGate gate;
  // The gate is held before the thread starts, so the writer is certain to stop at its first safe
  // point.
  gate.Hold();
  std::atomic<int> outcome{-1};
  SavingProgressRecorder sink;
  std::thread worker([&] {
    CSavingWriter writer(sink);
    outcome = static_cast<int>(writer.RunSaving(&gate));
  });
  while (!gate.IsWaiting()) std::this_thread::yield();
  std::string importSoFar = Read("Import.bat");
  // Gives a writer that ignored the hold time to write more or to finish; the -1 in outcome then
  // shows that RunSaving has not returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Read("Import.bat"), importSoFar);  // nothing is written while held
  EXPECT_EQ(outcome.load(), -1);
  gate.Release();
  worker.join();
  EXPECT_EQ(outcome.load(), static_cast<int>(SavingOutcome::kFinished));
  EXPECT_EQ(Lines("Import.bat").size(), 28u);
  EXPECT_EQ(Lines("Programmability/View/v.sql"), (std::vector<std::string>{"Use [Shop]", "GO", "CREATE VIEW v", "AS", "SELECT 1", ""}));
}

TEST_F(SafePointTest, EndWhileHeldStopsAtThatPoint) {
  AddCatalogue();
  StartSaving();
  CSavingGate gate;
  gate.Hold();
  std::atomic<int> outcome{-1};
  SavingProgressRecorder sink;
  std::thread worker([&] {
    CSavingWriter writer(sink);
    outcome = static_cast<int>(writer.RunSaving(&gate));
  });
  while (!gate.IsWaiting()) std::this_thread::yield();
  // End has to wake the held writer too: Release is not called here, and without the wake-up the
  // join would not return.
  gate.End();
  worker.join();
  EXPECT_EQ(outcome.load(), static_cast<int>(SavingOutcome::kEnded));
  EXPECT_FALSE(Exists("Import.bat"));
}
}  // namespace
