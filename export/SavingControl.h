// The safe points of a saving: the worker passes one between two writes, never inside a line, so that a
// saving held or ended there leaves every file with complete lines and no file open. The saving dialog
// holds (Pause, the Stop question) and ends (Stop, close) the worker through an ISavingControl.
#pragma once

#include <condition_variable>
#include <mutex>

class ISavingControl {
 public:
  virtual ~ISavingControl() = default;
  // Called by the worker at a safe point. May block while the saving is held. Returns false when the
  // saving is to end here.
  virtual bool SafePoint() = 0;
};

// Raised by SavingSafePoint when the control ends the saving; the worker's run catches it.
struct CSavingEnded {};

// Installs the control of the current saving for as long as the object lives (null: never held).
class ScopedSavingControl {
 public:
  explicit ScopedSavingControl(ISavingControl* control);
  ~ScopedSavingControl();
  ScopedSavingControl(const ScopedSavingControl&) = delete;
  ScopedSavingControl& operator=(const ScopedSavingControl&) = delete;

 private:
  ISavingControl* m_previous;
};

// The writers' safe point: asks the installed control and raises CSavingEnded when it says end.
void SavingSafePoint();

// A ready control for a dialog: Hold and Release from the user-interface thread, End to stop at the
// next safe point (also a held worker). IsWaiting tells whether the worker stands held at a safe point.
class CSavingGate : public ISavingControl {
 public:
  void Hold();
  void Release();
  void End();
  bool IsWaiting() const;
  bool SafePoint() override;

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_held = false;
  bool m_ended = false;
  bool m_waiting = false;
};
