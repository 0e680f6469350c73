/*
 * Defines the shell's shared flags and worker references, atomic so that threads can exchange them
 * without a lock; they start at zero and null.
 */
#include "shell/ShellState.h"

#include <atomic>

std::atomic<int> g_InsertionRunning = 0;
std::atomic<int> g_SaveEnabled = 0;
std::atomic<int> g_StartAnalysisPending = 0;
std::atomic<int> g_StartFromDialog = 0;

CString g_MdfPath;

std::atomic<CWorkerThread*> g_pAnalysisThread = nullptr;
std::atomic<CWorkerThread*> g_pViewAnalysisThread = nullptr;
std::atomic<CWorkerThread*> g_pRecordThread = nullptr;
std::atomic<CWorkerThread*> g_pSavingThread = nullptr;
