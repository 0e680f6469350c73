// The analysis on a worker: it can be held between two pages and let go, or ended there, as Stop and
// Exit do; a held and released analysis reads the same catalogue as one that ran straight through.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/WorkerControl.h"
#include "reader/MdfRepair.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

struct CatalogueCounts {
  size_t objects, tables, columns, indexes;
  bool operator==(const CatalogueCounts& o) const {
    return objects == o.objects && tables == o.tables && columns == o.columns && indexes == o.indexes;
  }
};

CatalogueCounts Counts() {
  return {g_AllObjects.GetCount(), g_UserTables.GetCount(), g_AllColumns.GetCount(), g_AllIndexes.GetCount()};
}

bool WaitHeld(const CWorkerControl& control, const std::atomic<bool>& finished) {
  for (int i = 0; i < 5000 && !control.IsHeld() && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return control.IsHeld();
}

// Runs the version check (and the analysis) of the open file on a thread under control. The hold is
// asked before the thread starts, so the worker waits at its first safe point.
class HeldAnalysis {
 public:
  explicit HeldAnalysis(CWorkerControl& control) : m_control(control) {
    m_control.Reset();
    m_control.RequestHold();
    g_AnalysisRunning = 1;
    m_thread = std::thread([this] {
      SetCurrentWorkerControl(&m_control);
      RecordingSink sink;
      CMdf_Repair reader;
      reader.SetHost(&sink);
      try {
        reader.CheckFileVersion();
      } catch (const CWorkerEnded&) {
        m_ended = true;
      }
      SetCurrentWorkerControl(nullptr);
      m_finished = true;
    });
  }
  ~HeldAnalysis() { Join(); }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  bool WaitHeld() { return ::WaitHeld(m_control, m_finished); }
  bool Ended() const { return m_ended; }

 private:
  CWorkerControl& m_control;
  std::thread m_thread;
  std::atomic<bool> m_finished{false};
  std::atomic<bool> m_ended{false};
};

TEST(AnalysisSafePoints, HeldAnalysisWaitsAndReadsTheSameCatalogueWhenLetGo) {
  for (const char* name : {"v539-pubs", "v655-northwind"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    const CatalogueCounts straight = Counts();
    ASSERT_GT(straight.tables, 0u);

    ResetAsOpenDoes();
    ASSERT_TRUE(OpenDataFile(MdfPath(name)));
    CWorkerControl control;
    HeldAnalysis analysis(control);
    ASSERT_TRUE(analysis.WaitHeld());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(control.IsHeld()) << "the analysis stays where it was held";
    EXPECT_EQ(g_AnalysisRunning, 1);
    control.Release();
    analysis.Join();
    EXPECT_FALSE(analysis.Ended());
    EXPECT_EQ(g_AnalysisRunning, 0);
    EXPECT_TRUE(Counts() == straight);
    g_MdfFile.Close();
  }
}

TEST(AnalysisSafePoints, EndedAnalysisStopsAtASafePointAndLeavesTheFlagsToTheCommand) {
  for (const char* name : {"v539-northwind", "v611-kigg"}) {
    SCOPED_TRACE(name);
    ResetAsOpenDoes();
    ASSERT_TRUE(OpenDataFile(MdfPath(name)));
    CWorkerControl control;
    HeldAnalysis analysis(control);
    ASSERT_TRUE(analysis.WaitHeld());
    control.RequestEnd();
    analysis.Join();
    EXPECT_TRUE(analysis.Ended());
    EXPECT_EQ(g_AnalysisRunning, 1) << "Stop and Exit clear the flags after the worker has ended";
    EXPECT_TRUE(g_MdfFile.IsOpen()) << "the file stays open for the command to close";
    g_MdfFile.Close();
    // The next analysis of the same file starts from empty lists and completes.
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    EXPECT_GT(g_UserTables.GetCount(), 0u);
    g_MdfFile.Close();
  }
  g_AnalysisRunning = 0;
}

// What the reader view's timer does while the analysis runs: read the flags and step the bar's position
// on the owner's thread (under ThreadSanitizer any unsynchronised access is reported).
TEST(AnalysisSafePoints, OwnerStepsTheProgressWhileTheAnalysisRuns) {
  ResetAsOpenDoes();
  ASSERT_TRUE(OpenDataFile(MdfPath("v655-northwind")));
  g_AnalysisRunning = 1;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    RecordingSink sink;
    CMdf_Repair reader;
    reader.SetHost(&sink);
    reader.CheckFileVersion();
    finished = true;
  });
  int steps = 0;
  while (!finished) {
    if (g_ProgressAnimate && !g_AnalysisDone) {
      g_ProgressPos = g_ProgressPos == 100 ? 0 : g_ProgressPos + 1;
      ++steps;
    }
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(g_AnalysisRunning, 0);
  EXPECT_EQ(g_AnalysisDone, 1);
  EXPECT_GT(g_UserTables.GetCount(), 0u);
  g_ProgressPos = 0;
  g_MdfFile.Close();
}

}  // namespace
