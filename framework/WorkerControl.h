// Holding and ending a worker thread at its safe points. The owner (the user-interface thread) asks;
// the worker obeys only where it calls WorkerSafePoint(), that is between two pages, records, tree items
// or file lines, where nothing it shares is half-changed and it holds no lock. Portable: the core's
// loops call WorkerSafePoint() without knowing whether they run on a worker at all.
#pragma once

#include <condition_variable>
#include <mutex>

// Thrown by WorkerSafePoint() when the owner has asked the worker to end. The worker's entry catches it;
// code between two safe points never sees it, so unwinding passes only through consistent state.
struct CWorkerEnded {};

class CWorkerControl {
 public:
  CWorkerControl() = default;
  CWorkerControl(const CWorkerControl&) = delete;
  CWorkerControl& operator=(const CWorkerControl&) = delete;

  // --- Owner side ---
  // Asks the worker to wait at its next safe point until Release() or RequestEnd().
  void RequestHold();
  // Lets a held worker go on (and cancels a hold it has not reached yet).
  void Release();
  // Asks the worker to end at its next safe point; a held worker wakes and ends.
  void RequestEnd();
  // True while the worker waits at a safe point because of RequestHold().
  bool IsHeld() const;
  // True when a hold or an end is requested: the worker's next safe point will wait or end.
  bool IsRequested() const;
  // Clears every request; called before the worker starts again.
  void Reset();

  // --- Worker side ---
  // Waits while a hold is requested; throws CWorkerEnded when the end is requested.
  void SafePoint();

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_holdRequested = false;
  bool m_endRequested = false;
  bool m_held = false;  // the worker is waiting inside SafePoint()
};

// The control of the calling thread's worker, or null on a thread that is no worker.
void SetCurrentWorkerControl(CWorkerControl* control);
CWorkerControl* CurrentWorkerControl();

// The safe point of the calling thread: does nothing on a thread that is no worker.
void WorkerSafePoint();

// One of the program's fixed pauses (platform/Pause.h) taken in steps of kPacingStepMs with a safe
// point before each step and after the last, so that a worker held or ended during a long pause answers
// within one step.
const unsigned kPacingStepMs = 50;
void PauseAtSafePoints(unsigned milliseconds);
