// The shell's process-wide state: what runs now (read by the command states and the status text) and
// the references of the workers. A worker's reference is set before it can end and cleared as it ends.
#pragma once

#include "framework/String.h"
#include "framework/win/WorkerThread.h"

extern volatile int g_InsertionRunning;      // records are being loaded into the grid
extern volatile int g_SaveEnabled;           // some tree item that counts for saving is checked
extern volatile int g_StartAnalysisPending;  // Open confirmed; the frame's timer starts the analysis
extern volatile int g_StartFromDialog;       // the start-up dialog ended with OK

// The path of the open data file as the open dialog gives it (the tree's root caption); empty when none.
extern CString g_MdfPath;

extern CWorkerThread* volatile g_pAnalysisThread;      // analysis started by Open
extern CWorkerThread* volatile g_pViewAnalysisThread;  // analysis started at start-up by the tree view
extern CWorkerThread* volatile g_pRecordThread;        // record loading
extern CWorkerThread* volatile g_pSavingThread;        // saving
