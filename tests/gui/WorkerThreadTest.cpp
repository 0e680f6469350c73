// Worker threads held, let go and ended at their safe points while the user-interface thread keeps
// dispatching its messages: a held worker changes nothing, an ended one leaves no half-written line.
#include <gtest/gtest.h>

#include <atomic>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/win/WorkerThread.h"
#include "framework/win/Wnd.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

const UINT kChange = WM_APP + 7;

// A window of the test's thread that counts the changes workers make through it and its timer ticks.
class CounterWindow : public CWnd {
 public:
  bool Create() {
    const wchar_t* cls = RegisterWindowClass(L"TovanelTestCounter", 0, nullptr, nullptr);
    RECT none = {0, 0, 0, 0};
    return CreateEx(0, cls, L"", WS_POPUP, none, nullptr, 0);
  }
  volatile long changes = 0;
  volatile long ticks = 0;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kChange) return ++changes;
    if (msg == WM_TIMER) { ++ticks; return 0; }
    return CWnd::OnMessage(msg, wParam, lParam);
  }
};

struct WorkerSetup {
  CounterWindow* window;
  DWORD pauseMs;      // time spent between two safe points
  const char* path;   // file the worker appends to, or null
};

// Changes the window through a synchronous message (as a worker changes a control), then a safe point.
unsigned ChangeForever(void* param) {
  auto* setup = static_cast<WorkerSetup*>(param);
  for (;;) {
    ::SendMessageW(setup->window->m_hWnd, kChange, 0, 0);
    if (setup->pauseMs) ::Sleep(setup->pauseMs);
    WorkerSafePoint();
  }
}

// Appends numbered lines, each written in three pieces; the safe point lies only between lines.
unsigned AppendLinesForever(void* param) {
  auto* setup = static_cast<WorkerSetup*>(param);
  std::FILE* file = std::fopen(setup->path, "ab");
  if (!file) return 2;
  for (int n = 0;; ++n) {
    std::fprintf(file, "line %d: ", n);
    std::fflush(file);
    ::Sleep(1);
    std::fputs("INSERT INTO [t] VALUES (1, 'x')", file);
    std::fflush(file);
    std::fputs("\r\n", file);
    std::fflush(file);
    try {
      WorkerSafePoint();
    } catch (const CWorkerEnded&) {
      std::fclose(file);
      throw;
    }
  }
}

unsigned ReturnSeven(void*) { return 7; }

class WorkerThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_window.Create()); }
  void TearDown() override { m_window.DestroyWindow(); }
  CounterWindow m_window;
};

TEST_F(WorkerThreadTest, HeldWorkerChangesNothingUntilLetGoThenEnds) {
  WorkerSetup setup = {&m_window, 0, nullptr};
  CWorkerThread worker;
  std::atomic<CWorkerThread*> reference{nullptr};
  ASSERT_TRUE(worker.Start(&ChangeForever, &setup, &reference));
  EXPECT_EQ(reference, &worker);
  ASSERT_TRUE(PumpUntil([&] { return m_window.changes > 20; }));

  // The worker sits in SendMessage to this thread most of the time: Hold must keep answering it.
  worker.Hold();
  long held = m_window.changes;
  PumpFor(200);
  EXPECT_EQ(m_window.changes, held) << "a held worker went on changing the window";
  EXPECT_TRUE(worker.IsRunning());

  worker.Release();
  EXPECT_TRUE(PumpUntil([&] { return m_window.changes > held + 20; }));

  worker.EndAndWait();
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_TRUE(worker.WasEnded());
  EXPECT_EQ(reference, nullptr);
  long ended = m_window.changes;
  PumpFor(50);
  EXPECT_EQ(m_window.changes, ended);
}

TEST_F(WorkerThreadTest, UserInterfaceKeepsRunningWhileWaitingForASlowSafePoint) {
  // Safe points 300 ms apart: Hold and EndAndWait wait that long, and this thread's timer keeps ticking.
  WorkerSetup setup = {&m_window, 300, nullptr};
  CWorkerThread worker;
  ASSERT_TRUE(worker.Start(&ChangeForever, &setup));
  ASSERT_TRUE(PumpUntil([&] { return m_window.changes > 0; }));
  m_window.SetTimer(1, 10);
  long ticks = m_window.ticks;
  worker.Hold();
  EXPECT_GE(m_window.ticks - ticks, 3) << "no timer message was dispatched while holding";
  worker.Release();
  PumpUntil([&] { return m_window.changes > 2; });
  ticks = m_window.ticks;
  worker.EndAndWait();
  EXPECT_GE(m_window.ticks - ticks, 3) << "no timer message was dispatched while ending";
  m_window.KillTimer(1);
  EXPECT_TRUE(worker.WasEnded());
}

TEST_F(WorkerThreadTest, EndedWorkerLeavesNoHalfWrittenLine) {
  wchar_t folder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  std::string path = CString(reinterpret_cast<const char16_t*>(folder)).ToUtf8() + "tovanel-worker-lines.sql";
  std::remove(path.c_str());
  WorkerSetup setup = {&m_window, 0, path.c_str()};
  for (int round = 0; round < 5; ++round) {
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start(&AppendLinesForever, &setup));
    PumpFor(15 + round * 7);
    if (round % 2) worker.Hold();  // ending a held worker as well as a running one
    worker.EndAndWait();
    ASSERT_TRUE(worker.WasEnded());
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.substr(all.size() - 2), "\r\n") << "the file ends inside a line";
  std::istringstream lines(all);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_EQ(line.rfind("line ", 0), 0u) << line;
    ASSERT_NE(line.find(": INSERT INTO [t] VALUES (1, 'x')\r"), std::string::npos) << line;
  }
  EXPECT_GT(count, 5);
  in.close();
  std::remove(path.c_str());
}

TEST_F(WorkerThreadTest, FinishedWorkerClearsItsReferenceAndKeepsItsResult) {
  CWorkerThread worker;
  std::atomic<CWorkerThread*> reference{nullptr};
  ASSERT_TRUE(worker.Start(&ReturnSeven, nullptr, &reference));
  ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(worker.ExitCode(), 7u);
  EXPECT_FALSE(worker.WasEnded());
  // Holding or ending a worker that no longer runs returns at once; the object can start again.
  worker.Hold();
  worker.EndAndWait();
  ASSERT_TRUE(worker.Start(&ReturnSeven, nullptr, &reference));
  ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
  EXPECT_EQ(worker.ExitCode(), 7u);
}

}  // namespace
