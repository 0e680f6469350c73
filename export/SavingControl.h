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
  // True when the next SafePoint may hold or end the saving; a control that cannot tell says true.
  virtual bool MayStop() const { return true; }
};

// Output that a writer holds back (lines gathered for one write): a safe point at which the saving may
// be held or ended writes it out first, so that the files on disk then end with the last line written.
class IPendingOutput {
 public:
  virtual ~IPendingOutput() = default;
  virtual void WriteOut() = 0;
};

// Names the pending output of the current saving for as long as the object lives.
class ScopedPendingOutput {
 public:
  explicit ScopedPendingOutput(IPendingOutput* pending);
  ~ScopedPendingOutput();
  ScopedPendingOutput(const ScopedPendingOutput&) = delete;
  ScopedPendingOutput& operator=(const ScopedPendingOutput&) = delete;

 private:
  IPendingOutput* m_previous;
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

// The writers' safe point: asks the installed control and raises CSavingEnded when it says end. Pending
// output is written out first when the control may hold or end the saving here.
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
  bool MayStop() const override;

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_held = false;
  bool m_ended = false;
  bool m_waiting = false;
};
