// Holding and ending a worker at its safe points (the portable part; the Windows worker thread and
// its message pumping are tested under Wine in tests/gui).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/WorkerControl.h"
#include "platform/Pause.h"

namespace {
using namespace std::chrono_literals;

// A worker that counts its steps, with a safe point after each, until it is ended.
struct CountingWorker {
  CWorkerControl control;
  std::atomic<int> steps{0};
  std::atomic<bool> ended{false};
  std::thread thread;

  void Start() {
    thread = std::thread([this] {
      SetCurrentWorkerControl(&control);
      try {
        for (;;) {
          steps.fetch_add(1);
          std::this_thread::sleep_for(1ms);
          WorkerSafePoint();
        }
      } catch (const CWorkerEnded&) {
        ended = true;
      }
      SetCurrentWorkerControl(nullptr);
    });
  }
  template <class Pred>
  static bool WaitFor(Pred pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) std::this_thread::sleep_for(1ms);
    return pred();
  }
};

TEST(WorkerControl, SafePointOutsideAWorkerDoesNothing) {
  ASSERT_EQ(CurrentWorkerControl(), nullptr);
  EXPECT_NO_THROW(WorkerSafePoint());
}

TEST(WorkerControl, HeldWorkerMakesNoStepUntilReleasedThenEnds) {
  CountingWorker worker;
  worker.Start();
  ASSERT_TRUE(CountingWorker::WaitFor([&] { return worker.steps > 5; }));

  worker.control.RequestHold();
  ASSERT_TRUE(CountingWorker::WaitFor([&] { return worker.control.IsHeld(); }));
  int held = worker.steps;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(worker.steps, held) << "a held worker went on";

  worker.control.Release();
  EXPECT_TRUE(CountingWorker::WaitFor([&] { return worker.steps > held + 5; }));
  EXPECT_FALSE(worker.control.IsHeld());

  worker.control.RequestEnd();
  worker.thread.join();
  EXPECT_TRUE(worker.ended);
}

TEST(WorkerControl, EndWakesAHeldWorker) {
  CountingWorker worker;
  worker.Start();
  worker.control.RequestHold();
  ASSERT_TRUE(CountingWorker::WaitFor([&] { return worker.control.IsHeld(); }));
  worker.control.RequestEnd();
  worker.thread.join();
  EXPECT_TRUE(worker.ended);
  EXPECT_FALSE(worker.control.IsHeld());
}

TEST(WorkerControl, ReleaseBeforeTheSafePointCancelsTheHoldAndResetClearsAnEnd) {
  CWorkerControl control;
  SetCurrentWorkerControl(&control);
  control.RequestHold();
  control.Release();
  EXPECT_NO_THROW(WorkerSafePoint());  // returns at once: the hold was withdrawn
  control.RequestEnd();
  EXPECT_THROW(WorkerSafePoint(), CWorkerEnded);
  control.Reset();
  EXPECT_NO_THROW(WorkerSafePoint());
  SetCurrentWorkerControl(nullptr);
}
// A long fixed pause (the end of an analysis) is no blind spot: a hold and an end both answer within
// a pacing step, not when the pause is over.
TEST(WorkerControl, LongPauseAnswersAHoldAndAnEndWithinAStep) {
  SetPacing(true);
  CWorkerControl control;
  std::atomic<bool> ended{false}, finished{false};
  std::thread worker([&] {
    SetCurrentWorkerControl(&control);
    try {
      PauseAtSafePoints(3000);
      finished = true;
    } catch (const CWorkerEnded&) {
      ended = true;
    }
    SetCurrentWorkerControl(nullptr);
  });
  std::this_thread::sleep_for(200ms);
  const auto asked = std::chrono::steady_clock::now();
  control.RequestHold();
  ASSERT_TRUE(CountingWorker::WaitFor([&] { return control.IsHeld(); }));
  const auto held = std::chrono::steady_clock::now();
  control.RequestEnd();
  worker.join();
  const auto gone = std::chrono::steady_clock::now();
  SetPacing(false);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(finished);
  EXPECT_LT(held - asked, std::chrono::milliseconds(10 * kPacingStepMs));  // far below the 3 s
  EXPECT_LT(gone - held, std::chrono::milliseconds(10 * kPacingStepMs));
}
}  // namespace
