#include "shell/SingleInstance.h"

#include <windows.h>

bool AnotherCopyRuns() {
  // The product strings are not set yet: the titles are written out here.
  HWND running = ::FindWindowW(nullptr, L" Velrano for Sql Server");
  if (!running) return false;
  ::SetForegroundWindow(running);
  const wchar_t kNoticeTitle[] = L"  Velrano for Sql Server";
  if (!::FindWindowW(nullptr, kNoticeTitle))
    ::MessageBoxW(nullptr, L"Velrano for Sql Server is already running", kNoticeTitle,
                  MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
  return true;
}
