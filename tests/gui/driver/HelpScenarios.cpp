/*
 * Drives the Help command of a running program from another process and judges the outcome from
 * top-level windows, the process list and the viewer's command line. RunHelpScenario waits for the
 * main frame and passes it to one of two scenarios chosen by argv[1]. Input is posted, so nothing
 * here waits for the program to handle it; results are polled for with a time limit instead.
 * Viewers are recognised by title and image name, not by who started them, so the opening scenario
 * first checks that none is running.
 */
#include "tests/gui/driver/HelpScenarios.h"

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/gui/driver/ProgramWindows.h"
#include "tests/gui/driver/RemoteWindow.h"
#include "tests/gui/driver/ScenarioChecks.h"

namespace {

// The viewer's window carries the help file's title, the product name without a leading blank.
const wchar_t kViewerTitle[] = L"Velrano for Sql Server";

std::wstring Lower(std::wstring text) {
  if (!text.empty()) ::CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  return pid;
}

// Empty when the process cannot be opened or its path not read, which IsViewerProcess then takes
// as "not the viewer".
std::wstring ImageName(DWORD pid) {
  std::wstring name;
  if (HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (::QueryFullProcessImageNameW(process, 0, path, &size)) name = path;
    ::CloseHandle(process);
  }
  return name;
}

bool IsViewerProcess(DWORD pid) {
  std::wstring image = Lower(ImageName(pid));
  // The backslash belongs to the match, so "xhh.exe" fails. For "c:\windows\hh.exe", 17
  // characters, the comparison starts at 10; the size test keeps that subtraction from wrapping on
  // short names.
  return image.size() >= 7 && image.compare(image.size() - 7, 7, L"\\hh.exe") == 0;
}

// The command line another process was started with, read from its process parameters.
std::wstring CommandLineOf(DWORD pid) {
  using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!query || !process) {
    if (process) ::CloseHandle(process);
    return std::wstring();
  }
  std::wstring line;
  PROCESS_BASIC_INFORMATION basic = {};
  PEB peb = {};
  RTL_USER_PROCESS_PARAMETERS parameters = {};
  SIZE_T done = 0;
  // Three hops: the query gives the PEB's address, the PEB that of the parameters, and those the
  // text's buffer. The addresses hold only in the other process, so each is read with
  // ReadProcessMemory, and the first failure leaves the line empty.
  if (query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) == 0 &&
      ::ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof(peb), &done) &&
      ::ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof(parameters), &done)) {
    // Length counts bytes: 40 bytes make 20 characters.
    line.resize(parameters.CommandLine.Length / sizeof(wchar_t));
    if (!line.empty() &&
        !::ReadProcessMemory(process, parameters.CommandLine.Buffer, &line[0], parameters.CommandLine.Length, &done))
      line.clear();
  }
  ::CloseHandle(process);
  return line;
}

// Returns -1 when no snapshot can be taken, which fails a check for 0 as well as one for 1.
int ViewerProcessCount() {
  int count = 0;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
    if (Lower(entry.szExeFile) == L"hh.exe") ++count;
  ::CloseHandle(snapshot);
  return count;
}

struct ViewerSearch {
  HWND found = nullptr;
};

// Enumeration callback: TRUE goes on to the next window, FALSE stops at the match. The process is
// opened only for windows that already pass the visibility, owner and title tests.
BOOL CALLBACK MatchViewer(HWND window, LPARAM param) {
  if (!::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) || WindowText(window) != kViewerTitle) return TRUE;
  if (!IsViewerProcess(ProcessOf(window))) return TRUE;
  reinterpret_cast<ViewerSearch*>(param)->found = window;
  return FALSE;
}

HWND FindViewer() {
  ViewerSearch search;
  ::EnumWindows(MatchViewer, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForViewer(DWORD timeoutMs) {
  HWND viewer = nullptr;
  WaitFor([&] { return (viewer = FindViewer()) != nullptr; }, timeoutMs);
  return viewer;
}

// Closes the viewer as its close box would; ends its process if it stays.
bool CloseViewer(HWND viewer) {
  DWORD pid = ProcessOf(viewer);
  // Opened before WM_CLOSE is posted, so the handle still refers to this process once it has ended
  // and can be waited on.
  HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  ::PostMessageW(viewer, WM_CLOSE, 0, 0);
  bool ended = process && ::WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
  // A viewer ended by force still returns false, but does not linger into the next step.
  if (process && !ended) ::TerminateProcess(process, 1);
  if (process) ::CloseHandle(process);
  return ended;
}

// Clicks the toolbar's Help button with the left mouse button, wherever the toolbar lies.
bool ClickHelpButton(HWND main) {
  HWND bar = ::GetDlgItem(main, 59392);
  if (!bar) return false;
  RemoteBuffer remote(bar, sizeof(RECT));
  RECT r = {};
  // TB_GETITEMRECT wants the button's index, not its command id, and fills a RECT in the toolbar's
  // own process, hence the remote buffer.
  LRESULT index = ::SendMessageW(bar, TB_COMMANDTOINDEX, ID_TOOL_HELP, 0);
  if (!remote.Ok() || index < 0 || !::SendMessageW(bar, TB_GETITEMRECT, index, remote.Param()) ||
      !remote.Read(&r, sizeof(r)))
    return false;
  LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::PostMessageW(bar, WM_MOUSEMOVE, 0, at);
  ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(bar, WM_LBUTTONUP, 0, at);
  return true;
}

void PressF1(HWND main) {
  // The scan code goes into bits 16 to 23 beside a repeat count of 1; the key-up message also sets
  // bits 30 and 31, for a key that was down and is now released.
  const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(VK_F1, MAPVK_VK_TO_VSC)) << 16;
  ::PostMessageW(main, WM_KEYDOWN, VK_F1, 1 | scan);
  ::PostMessageW(main, WM_KEYUP, VK_F1, 1 | scan | (3u << 30));
}

// Checks that the viewer shows, started on helpFile; returns it.
HWND CheckViewerStarted(const std::wstring& helpFile, const std::string& how) {
  HWND viewer = WaitForViewer(20000);
  if (!Check(viewer != nullptr, how + " opens the help viewer (a window titled \"Velrano for Sql Server\" of hh.exe)"))
    return nullptr;
  std::wstring line = CommandLineOf(ProcessOf(viewer));
  // A substring search, since the command line also holds the viewer's own path. A mismatch still
  // returns the window, so the caller can close it.
  Check(Lower(line).find(Lower(helpFile)) != std::wstring::npos,
        "the viewer was started on the installed file's full path (" + Utf8(line) + ")");
  return viewer;
}

int HelpOpens(HWND main, const std::wstring& helpFile) {
  Check(FindViewer() == nullptr && ViewerProcessCount() == 0, "no help viewer runs before Help");
  if (!Check(ClickHelpButton(main), "the toolbar's Help button is clicked")) return Done();
  HWND viewer = CheckViewerStarted(helpFile, "the Help button");
  if (!viewer) return Done();

  // While the viewer shows, Help asks for nothing more.
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_HELP, 0);
  ::Sleep(3000);
  Check(ViewerProcessCount() == 1, "a second Help while the viewer is open starts no second viewer (" +
                                       std::to_string(ViewerProcessCount()) + " running)");
  Check(CloseViewer(viewer), "the viewer closes");

  // Pressed only after the first viewer was asked to close, since an open one would keep F1 from
  // starting another.
  PressF1(main);
  viewer = CheckViewerStarted(helpFile, "F1");
  if (viewer) Check(CloseViewer(viewer), "the viewer closes again");
  return Done();
}

// True while a visible message box or dialog of the program, or any window of a viewer, is open.
struct Report {
  DWORD program;
  bool seen = false;
};

BOOL CALLBACK MatchReport(HWND window, LPARAM param) {
  auto* report = reinterpret_cast<Report*>(param);
  if (!::IsWindowVisible(window)) return TRUE;
  DWORD pid = ProcessOf(window);
  // #32770 is the system's class for dialogs and message boxes. Viewer windows count whatever
  // their title, unlike in FindViewer.
  if ((pid == report->program && ClassName(window) == L"#32770") || IsViewerProcess(pid)) {
    report->seen = true;
    return FALSE;
  }
  return TRUE;
}

bool AnythingReported(HWND main) {
  Report report{ProcessOf(main)};
  ::EnumWindows(MatchReport, reinterpret_cast<LPARAM>(&report));
  return report.seen;
}

int HelpMissing(HWND main) {
  if (!Check(ClickHelpButton(main), "the toolbar's Help button is clicked")) return Done();
  // Here a wait that runs out is the good result: the full 4 seconds pass without a window.
  bool reported = WaitFor([&] { return AnythingReported(main); }, 4000);
  Check(!reported, "with no help file installed nothing shows: no message and no viewer window");
  PressF1(main);
  reported = WaitFor([&] { return AnythingReported(main); }, 3000);
  Check(!reported, "F1 shows nothing either");
  DWORD_PTR answer = 0;
  // WM_NULL has no effect, so a reply only shows that the window's thread handles messages; the
  // enabled test rules out a modal dialog that disabled the frame.
  Check(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0 && ::IsWindowEnabled(main),
        "the main window answers and takes commands");
  return Done();
}

}  // namespace

int RunHelpScenario(int argc, char** argv) {
  const std::string name = argv[1];
  // Needs argc of at least 2. The -1 comes before the 20-second wait, so the driver can try its
  // other scenario groups at once.
  if (name != "help-opens" && name != "help-missing") return -1;
  HWND main = WaitForMainFrame(20000);
  if (!Check(main != nullptr, "the main window appears")) return Done();
  // Without a file argument "?" stands in, which no Windows file name can contain; an empty string
  // would be found in every command line.
  if (name == "help-opens") return HelpOpens(main, argc > 2 ? Wide(argv[2]) : std::wstring(L"?"));
  return HelpMissing(main);
}
