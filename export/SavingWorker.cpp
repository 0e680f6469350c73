// The saving worker's order of steps, with the safe points' way out.
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "platform/Pause.h"

SavingOutcome CSavingWriter::RunSaving(ISavingControl* control) {
  ScopedSavingControl scope(control);
  try {
    WriteBatchFiles();
    SaveTables();
    SaveKeysAndIndexes();
    SaveProgrammability();
    Pause(1000);
    SavingSafePoint();
    m_progress.SetBar(kBarOverall, 100);
    Pause(3000);
    SavingSafePoint();
  } catch (const CSavingEnded&) {
    return SavingOutcome::kEnded;
  }
  return SavingOutcome::kFinished;
}
