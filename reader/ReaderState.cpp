// Process-wide state of the reader, constructed before start-up and alive until exit.
#include "reader/MdfRepair.h"

#include <atomic>
#include "reader/Page.h"

uint8_t g_PageBuffer[kPageSize];
uint8_t g_Is2000 = 0;
uint8_t g_Is2005 = 0;
uint8_t g_Is2008 = 0;
uint64_t g_DbFileSize = 0;
CString g_DbName;
int32_t g_IamObjectId = 0;

std::atomic<int> g_ProgressPos = 0;
std::atomic<int> g_ProgressAnimate = 0;
std::atomic<int> g_AnalysisDone = 0;
std::atomic<int> g_AnalysisRunning = 0;
