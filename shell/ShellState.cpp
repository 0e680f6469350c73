#include "shell/ShellState.h"

volatile int g_InsertionRunning = 0;
volatile int g_SaveEnabled = 0;
volatile int g_StartAnalysisPending = 0;
volatile int g_StartFromDialog = 0;

CString g_MdfPath;

CWorkerThread* volatile g_pAnalysisThread = nullptr;
CWorkerThread* volatile g_pViewAnalysisThread = nullptr;
CWorkerThread* volatile g_pRecordThread = nullptr;
CWorkerThread* volatile g_pSavingThread = nullptr;
