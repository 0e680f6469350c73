// Finding and answering the windows of a running Tovanel.exe from outside: its main frame, the
// open-database dialog, its message boxes.
#pragma once

#include <windows.h>

#include <string>

// The main frame (class "TovanelFrame", title " Velrano for Sql Server"), visible; null after timeoutMs.
HWND WaitForMainFrame(DWORD timeoutMs);
// A visible dialog (#32770) of the process of `main` whose title is title, that holds control
// `childId` (0: any) and, when text is given, a message static (id 65535) reading text.
HWND FindProgramDialog(HWND main, const wchar_t* title, int childId, const wchar_t* text);
HWND WaitForProgramDialog(HWND main, const wchar_t* title, int childId, const wchar_t* text, DWORD timeoutMs);
// Waits until window is gone (or hidden); false after timeoutMs.
bool WaitForWindowGone(HWND window, DWORD timeoutMs);
// UTF-8 text (a path or caption given on the command line) as UTF-16.
std::wstring Wide(const char* utf8);
// The message text of a message box (its static 65535).
std::wstring MessageBoxText(HWND box);
// Ends a message box or dialog as its button `id` would.
void PressButton(HWND dialog, int id);
// Waits until ready() or timeoutMs; returns ready().
template <class Ready>
bool WaitFor(Ready ready, DWORD timeoutMs) {
  for (DWORD waited = 0;; waited += 50) {
    if (ready()) return true;
    if (waited >= timeoutMs) return false;
    ::Sleep(50);
  }
}
