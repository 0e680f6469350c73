// Test main: pacing off (the program's pauses would only slow the tests), and on Windows every crash
// ends the process with a fixed failure code instead of hanging in a crash dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Pause.h"

#ifdef _WIN32
#include <windows.h>
static LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "crash: exception 0x%08lx\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  ::ExitProcess(97);
  return EXCEPTION_EXECUTE_HANDLER;
}
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  ::SetUnhandledExceptionFilter(CrashFilter);
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
  SetPacing(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
