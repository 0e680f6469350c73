// The saving worker's order of steps, with the safe points' way out.
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "export/SaveSelection.h"
#include "reader/MdfRepair.h"

SavingOutcome CSavingWriter::RunSaving(ISavingControl* control) {
  ScopedSavingControl scope(control);
  // Told once, in place of the tables, module texts and checks that a 2000 file never gives.
  if (g_Is2000) NoteShortfall(SaveShortfall::kNotSavedFrom2000);
  NoteDataFileDamage();  // what the file itself lost, whatever the writers save from it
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
  } catch (const CFileException&) {
    // The writers catch the data file's failures themselves; one that escapes ends the saving early,
    // which the outcome message must tell.
    NoteSaveFailure(g_SavePath);
  }
  return SavingOutcome::kFinished;
}
