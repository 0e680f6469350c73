// The shell's process-wide state: what runs now (read by the command states and the status text) and
// the references of the workers. A worker's reference is set before it can end and cleared as it ends.
#pragma once

#include <atomic>

#include "framework/String.h"
#include "framework/win/WorkerThread.h"

extern std::atomic<int> g_InsertionRunning;      // records are being loaded into the grid
extern std::atomic<int> g_SaveEnabled;           // some tree item that counts for saving is checked
extern std::atomic<int> g_StartAnalysisPending;  // Open confirmed; the frame's timer starts the analysis
extern std::atomic<int> g_StartFromDialog;       // the start-up dialog ended with OK

// The database file chosen in the open-database dialog, upper-cased (captions the tree's root); empty
// when none is chosen.
extern CString g_MdfPath;

extern std::atomic<CWorkerThread*> g_pAnalysisThread;      // analysis started by Open
extern std::atomic<CWorkerThread*> g_pViewAnalysisThread;  // analysis started at start-up by the tree view
extern std::atomic<CWorkerThread*> g_pRecordThread;        // record loading
extern std::atomic<CWorkerThread*> g_pSavingThread;        // saving
