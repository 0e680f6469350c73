/*
 * Drives the saving dialog's labels and bars from four global counters. Writers call a step after
 * each piece of work; the step raises its counter, updates the sink and pauses, and each pause
 * ends in a safe point where the saving can be held or ended.
 */
#include "export/SaveProgress.h"

#include <cstdint>

#include "export/SavingControl.h"
#include "platform/Pause.h"
#include "reader/DigitText.h"

int g_ObjectsDone = 0;
int g_ObjectsTotal = 0;
int g_RowsExpected = 0;
int g_RowsWritten = 0;

CString DisplayPathForm(const CString& path) {
  CString form = path;
  form.Replace(u' ', u'_');
  // A form of 120 characters becomes 95, a blank and 25; one of exactly 95 stays whole.
  if (form.GetLength() > 95) form = form.Left(95) + u' ' + form.Mid(95);
  return form;
}

namespace {
// share × 100 ÷ whole, integer division; a whole of 0 or less (nothing was counted) shows a full bar.
int Percent(int share, int whole) {
  if (whole <= 0) return 100;
  // Widened first: 30,000,000 rows times 100 would overflow a 32-bit int.
  return static_cast<int>(static_cast<int64_t>(share) * 100 / whole);
}

// "a/b" in decimal (once per row written: no printf here).
CString Ratio(int a, int b) {
  // Room for two numbers and the slash; WriteDecimal returns the end of its digits, where the next
  // part starts.
  char text[2 * kDigitTextRoom + 1];
  char* end = WriteDecimal(text, a);
  *end++ = '/';
  return AsciiText(text, WriteDecimal(end, b));
}
}  // namespace

void CSaveProgress::PauseAt(unsigned ms) {
  Pause(ms);
  // May throw CSavingEnded, which leaves the calling step at once.
  SavingSafePoint();
}

void CSaveProgress::ObjectStep() {
  m_sink.SetLabel(kLabelRecords, CString("1/1"));
  PauseAt(500);
  m_sink.SetBarPos(kBarCurrent, 0);
  m_sink.SetBarPos(kBarCurrent, 100);
  PauseAt(500);
}

void CSaveProgress::CountedStep(bool withPauses) {
  ++g_ObjectsDone;
  if (withPauses) {
    PauseAt(500);
    m_sink.SetBarPos(kBarOverall, Percent(g_ObjectsDone, g_ObjectsTotal));
    PauseAt(500);
  }
  m_sink.SetLabel(kLabelObjects, Ratio(g_ObjectsDone, g_ObjectsTotal));
}

bool CSaveProgress::RowStep() {
  ++g_RowsWritten;
  m_sink.SetBarPos(kBarCurrent, Percent(g_RowsWritten, g_RowsExpected));
  PauseAt(25);
  m_sink.SetLabel(kLabelRecords, Ratio(g_RowsWritten, g_RowsExpected));
  // True only when the counts are equal, so rows past the quota return false again.
  if (g_RowsWritten != g_RowsExpected) return false;
  PauseAt(500);
  m_sink.SetBarPos(kBarCurrent, 100);
  PauseAt(500);
  return true;
}

void CSaveProgress::ShowPath(const CString& path) {
  m_sink.SetLabel(kLabelSavedPath, CString());
  m_sink.SetLabel(kLabelSavedPath, DisplayPathForm(path));
}
