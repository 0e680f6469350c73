/*
 * Finds the tested program's top-level windows by polling and answers them with posted messages.
 * The main frame has to be found first, since its process id narrows the dialog search. That
 * search enumerates the desktop's windows and keeps the first one that passes the tests in
 * MatchDialog; the wait functions repeat a lookup until it succeeds or time runs out.
 */
#include "tests/gui/driver/ProgramWindows.h"

#include "tests/gui/driver/RemoteWindow.h"

namespace {
struct DialogSearch {
  DWORD process;
  const wchar_t* title;
  int childId;
  const wchar_t* text;
  HWND found;
};

// Returning TRUE moves on to the next window, FALSE ends the enumeration. A null title or text, or
// a zero childId, skips its test.
BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != search->process || !::IsWindowVisible(window) || ClassName(window) != L"#32770") return TRUE;
  if (search->title && WindowText(window) != search->title) return TRUE;
  if (search->childId && !::GetDlgItem(window, search->childId)) return TRUE;
  if (search->text && MessageBoxText(window) != search->text) return TRUE;
  search->found = window;
  return FALSE;
}
}  // namespace

HWND WaitForMainFrame(DWORD timeoutMs) {
  HWND main = nullptr;
  WaitFor([&] {
    main = ::FindWindowW(L"TovanelFrame", L" Velrano for Sql Server");
    return main && ::IsWindowVisible(main);
  }, timeoutMs);
  // Tested again because a timeout can leave a found but still hidden frame in main.
  return main && ::IsWindowVisible(main) ? main : nullptr;
}

HWND FindProgramDialog(HWND main, const wchar_t* title, int childId, const wchar_t* text) {
  DialogSearch search = {0, title, childId, text, nullptr};
  ::GetWindowThreadProcessId(main, &search.process);
  ::EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForProgramDialog(HWND main, const wchar_t* title, int childId, const wchar_t* text, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindProgramDialog(main, title, childId, text)) != nullptr; }, timeoutMs);
  return found;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  return WaitFor([&] { return !::IsWindow(window) || !::IsWindowVisible(window); }, timeoutMs);
}

std::wstring Wide(const char* utf8) {
  // Length -1 makes the count include the terminator: "abc" gives n = 4 and a string of 3. A
  // failed conversion gives 0 and so an empty string.
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
  return out;
}

std::wstring MessageBoxText(HWND box) {
  HWND text = ::GetDlgItem(box, 0xFFFF);
  return text ? WindowText(text) : std::wstring();
}

void PressButton(HWND dialog, int id) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
