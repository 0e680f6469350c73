#include "tests/gui/driver/ShellScenarios.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/gui/driver/ProgramWindows.h"
#include "tests/gui/driver/RemoteWindow.h"
#include "tests/gui/driver/ScenarioChecks.h"

namespace {

const wchar_t kTitle[] = L" Velrano for Sql Server";
const wchar_t kProduct[] = L"Velrano for Sql Server";
const wchar_t kNoticeTitle[] = L"  Velrano for Sql Server";
const ULONG_PTR kChooseTag = 0x544F5631;  // the open-database dialog's test hand-over of a path

std::wstring Upper(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

HWND Tree(HWND main) { return ::GetDlgItem(::GetDlgItem(main, 59648), 59648); }
HWND RightPane(HWND main) { return ::GetDlgItem(::GetDlgItem(main, 59648), 59649); }
HWND Progress(HWND main) { return ::GetDlgItem(::GetDlgItem(main, 59393), 1); }

int TreeCount(HWND main) { return static_cast<int>(::SendMessageW(Tree(main), TVM_GETCOUNT, 0, 0)); }
std::wstring FirstChildText(HWND main) {
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(Tree(main), TVM_GETNEXTITEM, TVGN_ROOT, 0));
  auto child = root ? reinterpret_cast<HTREEITEM>(::SendMessageW(Tree(main), TVM_GETNEXTITEM, TVGN_CHILD,
                                                                 reinterpret_cast<LPARAM>(root)))
                    : nullptr;
  return child ? TreeItemText(Tree(main), child) : std::wstring();
}
std::wstring RootText(HWND main) {
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(Tree(main), TVM_GETNEXTITEM, TVGN_ROOT, 0));
  return root ? TreeItemText(Tree(main), root) : std::wstring();
}
bool ButtonEnabled(HWND main, UINT id) {
  return ::SendMessageW(::GetDlgItem(main, 59392), TB_ISBUTTONENABLED, id, 0) != 0;
}
std::wstring StatusText(HWND main) { return StatusPaneText(::GetDlgItem(main, 59393), 0); }

// True while another process holds the file without sharing.
bool FileLocked(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

HWND WaitForBrowse(HWND main) { return WaitForProgramDialog(main, kTitle, IDC_START, nullptr, 10000); }

// A dialog opens centred on the main window, not at its top-left corner over the toolbar.
void CheckCentred(HWND main, HWND dialog, const std::string& what) {
  RECT m, d;
  ::GetWindowRect(main, &m);
  ::GetWindowRect(dialog, &d);
  const int dx = (d.left + d.right) / 2 - (m.left + m.right) / 2, dy = (d.top + d.bottom) / 2 - (m.top + m.bottom) / 2;
  Check(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2,
        what + " opens centred on the main window (off by " + std::to_string(dx) + ", " + std::to_string(dy) + ")");
}

// Hands path to the open-database dialog as if chosen with Select, and checks what the dialog shows.
bool ChoosePath(HWND dialog, const std::wstring& path) {
  COPYDATASTRUCT data = {kChooseTag, static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)),
                         const_cast<wchar_t*>(path.c_str())};
  bool taken = ::SendMessageW(dialog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 0;
  Check(taken, "the dialog takes the chosen path");
  Check(WindowText(::GetDlgItem(dialog, IDC_FILE_PATH)) == path, "the label shows the path as chosen");
  Check(::IsWindowEnabled(::GetDlgItem(dialog, IDC_START)) != FALSE, "Start is enabled once a file is chosen");
  return taken;
}

// Open, the path, Start; true once the dialog has closed.
bool OpenAndStart(HWND main, const std::wstring& path) {
  ::PostMessageW(main, WM_COMMAND, ID_FILE_OPEN, 0);
  HWND dialog = WaitForBrowse(main);
  if (!Check(dialog != nullptr, "Open shows the open-database dialog")) return false;
  Check(!::IsWindowEnabled(::GetDlgItem(dialog, IDC_START)), "Start is disabled before a file is chosen");
  if (!ChoosePath(dialog, path)) return false;
  PressButton(dialog, IDC_START);
  return Check(WaitForWindowGone(dialog, 5000), "Start closes the dialog");
}

// The analysis has ended: Open is available again.
bool WaitAnalysisEnd(HWND main, DWORD timeoutMs = 30000) {
  return WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN) && !ButtonEnabled(main, ID_TOOL_STOP); }, timeoutMs);
}

bool WaitProgressShown(HWND main) {
  return WaitFor([&] { return ::IsWindowVisible(Progress(main)) != FALSE; }, 10000);
}

HWND WaitForMessage(HWND main, const wchar_t* caption, const wchar_t* text, const std::string& what) {
  HWND box = WaitForProgramDialog(main, caption, 0, text, 10000);
  Check(box != nullptr, what);
  return box;
}

// The tree after an accepted file: the upper-cased path as root, Tables with its count first below it.
void CheckFilledTree(HWND main, const std::wstring& path) {
  Check(RootText(main) == Upper(path), "the tree's root is the upper-cased path (is \"" + Utf8(RootText(main)) + "\")");
  Check(FirstChildText(main).rfind(L"Tables(", 0) == 0 && TreeCount(main) > 3,
        "the tables appear under it (first child \"" + Utf8(FirstChildText(main)) + "\", " +
            std::to_string(TreeCount(main)) + " items)");
}

int StartupCancel(HWND main) {
  HWND dialog = WaitForBrowse(main);
  if (!Check(dialog != nullptr, "the open-database dialog runs at start-up over the main window")) return Done();
  Check(::IsZoomed(main) != FALSE, "the main window is shown maximised behind it");
  CheckCentred(main, dialog, "the open-database dialog");
  Check(!::IsWindowEnabled(::GetDlgItem(dialog, IDC_START)), "Start is disabled");
  PressButton(dialog, IDCANCEL);
  Check(WaitForWindowGone(dialog, 5000), "Cancel closes the dialog");
  Check(TreeCount(main) == 1 && RootText(main) == kProduct, "the tree shows only the product root");
  Check(::GetDlgItem(RightPane(main), IDC_MESSAGE_PICTURE) != nullptr, "the right pane shows the picture pane");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN); }, 3000), "Open is available");
  Check(!ButtonEnabled(main, ID_TOOL_STOP) && !ButtonEnabled(main, ID_TOOL_SAVE), "Stop and Save are not");
  return Done();
}

int Analyse(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path)) return Done();
  // Within the command: tree and list emptied, the picture pane shown; the worker starts a second later.
  Check(TreeCount(main) == 0, "right after Start the tree is empty");
  Check(::GetDlgItem(RightPane(main), IDC_MESSAGE_PICTURE) != nullptr, "the right pane shows the picture pane");
  Check(FileLocked(path), "the file is open without sharing");
  Check(WaitProgressShown(main), "the analysis runs and the progress bar shows");
  Check(StatusText(main) == L"Analysis is in progress, please wait.....", "pane 0 says the analysis runs");
  Check(!ButtonEnabled(main, ID_FILE_OPEN), "Open is unavailable during the analysis");
  Check(WaitAnalysisEnd(main), "the analysis ends");
  CheckFilledTree(main, path);
  Check(!::IsWindowVisible(Progress(main)), "the progress bar is hidden again");
  Check(WaitFor([&] { return StatusText(main).empty(); }, 3000), "pane 0 is empty again");
  return Done();
}

// The start-up dialog's Start: the tree view starts the analysis at its next tick.
int StartupOpen(HWND main, const std::wstring& path) {
  HWND dialog = WaitForBrowse(main);
  if (!Check(dialog != nullptr, "the open-database dialog runs at start-up") || !ChoosePath(dialog, path)) return Done();
  PressButton(dialog, IDC_START);
  Check(WaitForWindowGone(dialog, 5000), "Start closes the dialog");
  Check(WaitProgressShown(main), "the analysis starts by itself");
  Check(WaitAnalysisEnd(main), "the analysis ends");
  CheckFilledTree(main, path);
  return Done();
}

int StopNo(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path) || !Check(WaitProgressShown(main), "the analysis runs")) return Done();
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_STOP, 0);
  HWND box = WaitForMessage(main, kProduct, L"Analysis is in Progress, do you want to abort ?", "Stop asks whether to abort");
  if (!box) return Done();
  PressButton(box, IDNO);
  Check(WaitAnalysisEnd(main), "after No the analysis goes on and ends");
  CheckFilledTree(main, path);
  return Done();
}

int StopYes(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path) || !Check(WaitProgressShown(main), "the analysis runs")) return Done();
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_STOP, 0);
  HWND box = WaitForMessage(main, kProduct, L"Analysis is in Progress, do you want to abort ?", "Stop asks whether to abort");
  if (!box) return Done();
  PressButton(box, IDYES);
  Check(WaitForWindowGone(box, 5000), "the question closes");
  Check(WaitFor([&] { return TreeCount(main) == 0 && !FileLocked(path); }, 5000),
        "after Yes the tree is empty (no root) and the file is closed");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN) && StatusText(main).empty(); }, 3000),
        "Open is available and pane 0 is empty");
  Check(!::IsWindowVisible(Progress(main)), "the progress bar is hidden");
  ::Sleep(1500);  // no analysis starts afterwards
  Check(TreeCount(main) == 0, "the tree stays empty");
  return Done();
}

int ExitAbort(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path) || !Check(WaitProgressShown(main), "the analysis runs")) return Done();
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  HWND box = WaitForMessage(main, kProduct, L"Analysis is in Progress, do you want to abort? ",
                            "Exit during the analysis asks whether to abort");
  if (!box) return Done();
  PressButton(box, IDYES);
  HWND told = WaitForMessage(main, kProduct, L"Current Process Aborted By User.", "the abort is reported");
  if (told) PressButton(told, IDOK);
  Check(told && WaitForWindowGone(told, 5000), "the report closes");
  Check(::IsWindow(main) && ::IsWindowVisible(main), "the main window stays open");
  Check(TreeCount(main) == 0, "the tree is empty");
  Check(FileLocked(path), "the file stays open until the next Open");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN); }, 3000), "Open is available");
  return Done();
}

int ProgressPos(HWND main) { return static_cast<int>(::SendMessageW(Progress(main), PBM_GETPOS, 0, 0)); }

// Start, then the moment 2.5 s later: the reader has read this small file and sits in the end pauses
// of the analysis (the bar full, the status still saying it runs). On a slow machine it waits on until
// the bar is full, so that the pauses are what is tested.
bool ReachEndPauses(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path)) return false;
  const DWORD started = ::GetTickCount();
  ::Sleep(2500);
  WaitFor([&] { return ProgressPos(main) == 100; }, 5000);
  const bool ending = ProgressPos(main) == 100 && ::IsWindowVisible(Progress(main)) &&
                      ButtonEnabled(main, ID_TOOL_STOP) && StatusText(main) == L"Analysis is in progress, please wait.....";
  return Check(ending, "2.5 s after Start the analysis is in its end pauses (bar at " + std::to_string(ProgressPos(main)) +
                           ", after " + std::to_string(::GetTickCount() - started) + " ms)");
}

// Stop in the end pauses asks at once, and Yes aborts as at any other moment.
int StopAtEnd(HWND main, const std::wstring& path) {
  if (!ReachEndPauses(main, path)) return Done();
  const DWORD posted = ::GetTickCount();
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_STOP, 0);
  HWND box = WaitForMessage(main, kProduct, L"Analysis is in Progress, do you want to abort ?", "Stop asks whether to abort");
  if (!box) return Done();
  const DWORD waited = ::GetTickCount() - posted;
  Check(waited < 1000, "the question comes at once (" + std::to_string(waited) + " ms)");
  PressButton(box, IDYES);
  Check(WaitForWindowGone(box, 5000), "the question closes");
  Check(WaitFor([&] { return TreeCount(main) == 0 && !FileLocked(path); }, 2000),
        "after Yes the tree is empty and the file is closed");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN) && StatusText(main).empty(); }, 3000),
        "Open is available and pane 0 is empty");
  ::Sleep(3500);  // past the end of the pauses: the ended worker fills nothing
  Check(TreeCount(main) == 0 && !::IsWindowVisible(Progress(main)), "the tree stays empty and the bar hidden");
  return Done();
}

// Exit in the end pauses, answered Yes: the abort is told at once and the window never stops answering.
int ExitAtEnd(HWND main, const std::wstring& path) {
  if (!ReachEndPauses(main, path)) return Done();
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  HWND box = WaitForMessage(main, kProduct, L"Analysis is in Progress, do you want to abort? ",
                            "Exit during the analysis asks whether to abort");
  if (!box) return Done();
  const DWORD answered = ::GetTickCount();
  PressButton(box, IDYES);
  HWND told = WaitForMessage(main, kProduct, L"Current Process Aborted By User.", "the abort is reported");
  const DWORD waited = ::GetTickCount() - answered;
  Check(told && waited < 1000, "the report follows Yes at once (" + std::to_string(waited) + " ms)");
  DWORD_PTR ignored = 0;
  Check(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored) != 0, "the main window answers");
  if (told) PressButton(told, IDOK);
  Check(told && WaitForWindowGone(told, 5000), "the report closes");
  Check(TreeCount(main) == 0, "the tree is empty");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_FILE_OPEN); }, 3000), "Open is available");
  return Done();
}

int AboutCentred(HWND main) {
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_ABOUT, 0);
  HWND about = WaitForProgramDialog(main, L"About Velrano for Sql Server", IDOK, nullptr, 10000);
  if (!Check(about != nullptr, "About shows its dialog")) return Done();
  CheckCentred(main, about, "the About dialog");
  PressButton(about, IDOK);
  Check(WaitForWindowGone(about, 5000), "OK closes it");
  return Done();
}

int ExitNo(HWND main) {
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  HWND box = WaitForMessage(main, kProduct, L" Do you want to exit.", "Exit asks whether to exit");
  if (!box) return Done();
  PressButton(box, IDNO);
  Check(WaitForWindowGone(box, 5000), "the question closes");
  ::Sleep(300);
  Check(::IsWindow(main) && ::IsWindowVisible(main), "after No the main window stays");
  return Done();
}

int Refused(HWND main, const std::wstring& path) {
  if (!OpenAndStart(main, path)) return Done();
  HWND box = WaitForMessage(main, kProduct, L"Version of file is not appropriate, Please select right SQL file version",
                            "the reader refuses the file with its message");
  if (box) {
    // Shown by the main window's own thread, owned by it: the window behind is disabled, Stop with it.
    Check(::GetWindowThreadProcessId(box, nullptr) == ::GetWindowThreadProcessId(main, nullptr),
          "the message belongs to the user-interface thread");
    Check(::GetWindow(box, GW_OWNER) == main && !::IsWindowEnabled(main), "it is owned by the main window, which waits for it");
    PressButton(box, IDOK);
  }
  Check(WaitAnalysisEnd(main), "the analysis ends");
  Check(TreeCount(main) == 1 && RootText(main) == kProduct, "the tree keeps only the product root (has " +
        std::to_string(TreeCount(main)) + ", root \"" + Utf8(RootText(main)) + "\")");
  Check(!ButtonEnabled(main, ID_TOOL_SAVE), "Save stays unavailable");
  Check(!FileLocked(path), "the refused file is closed");
  return Done();
}

HWND RecordList(HWND main) { return ::GetDlgItem(RightPane(main), IDC_RECORD_LIST); }
int ListRows(HWND main) { return static_cast<int>(::SendMessageW(RecordList(main), LVM_GETITEMCOUNT, 0, 0)); }

// The item under Tables whose caption begins with prefix, or null.
HTREEITEM TableItem(HWND main, const std::wstring& prefix) {
  HWND tree = Tree(main);
  auto next = [&](HTREEITEM item, WPARAM how) {
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  HTREEITEM root = next(nullptr, TVGN_ROOT);
  HTREEITEM tables = root ? next(root, TVGN_CHILD) : nullptr;
  for (HTREEITEM item = tables ? next(tables, TVGN_CHILD) : nullptr; item; item = next(item, TVGN_NEXT))
    if (TreeItemText(tree, item).rfind(prefix, 0) == 0) return item;
  return nullptr;
}

// The bar's middle row of pixels as the screen shows it (the bar is smooth: each step widens it).
std::vector<COLORREF> BarPicture(HWND bar) {
  RECT r{};
  ::GetWindowRect(bar, &r);
  const int width = r.right - r.left, y = (r.top + r.bottom) / 2;
  std::vector<COLORREF> row;
  if (width <= 0) return row;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    if (::BitBlt(memory, 0, 0, width, 1, screen, r.left, y, SRCCOPY))
      row.assign(static_cast<const COLORREF*>(bits), static_cast<const COLORREF*>(bits) + width);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return row;
}

// While rows arrive the bar steps on (every 50 ms, wrapping at 100): over forMs the bar as the screen
// shows it never stays the same for longer than 200 ms. Read from the screen, not asked of the bar: a
// question to the window waits while the program applies a batch of rows, and the user does not.
void CheckBarMoves(HWND main, DWORD forMs) {
  const DWORD start = ::GetTickCount();
  DWORD changed = start, longest = 0;
  std::vector<COLORREF> last = BarPicture(Progress(main));
  int changes = 0;
  while (::GetTickCount() - start < forMs) {
    ::Sleep(10);
    std::vector<COLORREF> picture = BarPicture(Progress(main));
    const DWORD now = ::GetTickCount();
    if (picture != last) {
      longest = std::max(longest, now - changed);
      changed = now;
      last = std::move(picture);
      ++changes;
    }
  }
  longest = std::max(longest, ::GetTickCount() - changed);
  Check(::IsWindowVisible(Progress(main)) && !last.empty() && longest <= 200,
        "during the load the bar moves on the screen at least every 200 ms (" + std::to_string(changes) +
            " changes in " + std::to_string(forMs) + " ms, longest still " + std::to_string(longest) + " ms, at " +
            std::to_string(ProgressPos(main)) + ")");
}

HWND AskStopRecordLoad(HWND main) {
  ::PostMessageW(main, WM_COMMAND, ID_TOOL_STOP, 0);
  DWORD posted = ::GetTickCount();
  HWND box = WaitForMessage(main, kProduct, L"Data insertion is in Progress, do you want to abort ?",
                            "Stop during the load asks whether to abort it");
  // The worker holds after the record it is adding, not after the whole page (hundreds of rows here,
  // seconds under Wine).
  DWORD waited = ::GetTickCount() - posted;
  if (box) Check(waited < 2000, "the question comes at once (" + std::to_string(waited) + " ms)");
  return box;
}

// A long load (Order Details of Northwind grown to 100 k rows): Stop answered No lets it go on, Yes ends it
// and keeps the rows shown so far. Leaves a second load running for Exit.
int RecordStop(HWND main, const std::wstring& path) {
  HWND dialog = WaitForBrowse(main);
  if (!Check(dialog != nullptr, "the open-database dialog runs at start-up") || !ChoosePath(dialog, path)) return Done();
  PressButton(dialog, IDC_START);
  Check(WaitProgressShown(main), "the analysis starts by itself");
  if (!Check(WaitAnalysisEnd(main, 40000) && TreeCount(main) > 3, "the analysis fills the tree")) return Done();
  HTREEITEM table = TableItem(main, L"Order Details(");
  if (!Check(table && ClickTreeItem(Tree(main), table), "a click on Order Details")) return Done();
  std::wstring caption = TreeItemText(Tree(main), table);
  const int total = std::atoi(Utf8(caption.substr(caption.rfind(L'(') + 1)).c_str());
  if (!Check(WaitFor([&] { return ListRows(main) >= 10; }, 10000), "the load starts filling the grid")) return Done();
  Check(ListCellText(RecordList(main), 0, 0) == L"10248" && ListCellText(RecordList(main), 0, 1) == L"11" &&
            ListCellText(RecordList(main), 0, 2) == L"14.0000",
        "the first row is order 10248, product 11, price 14.0000 (is " + Utf8(ListCellText(RecordList(main), 0, 0)) +
            ", " + Utf8(ListCellText(RecordList(main), 0, 1)) + ", " + Utf8(ListCellText(RecordList(main), 0, 2)) + ")");
  // The status text and the command states follow at the next idle moment.
  Check(WaitFor([&] { return StatusText(main) == L"Insertion is in progress, please wait....."; }, 3000),
        "pane 0 says records are being inserted");
  Check(WaitFor([&] { return ButtonEnabled(main, ID_TOOL_STOP) && !ButtonEnabled(main, ID_FILE_OPEN); }, 3000),
        "Stop is available, Open is not");
  CheckBarMoves(main, 3000);

  HWND box = AskStopRecordLoad(main);
  if (!box) return Done();
  int held = ListRows(main);
  ::Sleep(1000);
  Check(ListRows(main) == held, "while the question is open no rows are added (" + std::to_string(held) + ")");
  PressButton(box, IDNO);
  Check(WaitForWindowGone(box, 5000), "the question closes");
  Check(WaitFor([&] { return ListRows(main) > held; }, 10000), "after No the load goes on (" +
        std::to_string(ListRows(main)) + " rows)");

  box = AskStopRecordLoad(main);
  if (!box) return Done();
  PressButton(box, IDYES);
  Check(WaitForWindowGone(box, 5000), "the question closes");
  Check(WaitFor([&] { return !ButtonEnabled(main, ID_TOOL_STOP) && ButtonEnabled(main, ID_FILE_OPEN); }, 5000),
        "after Yes Stop is unavailable and Open available again");
  int kept = ListRows(main);
  Check(kept > held && kept < total,
        "the rows loaded so far stay (" + std::to_string(kept) + " of " + std::to_string(total) + ")");
  Check(WaitFor([&] { return StatusText(main).empty(); }, 3000), "pane 0 is empty again");
  Check(!::IsWindowVisible(Progress(main)), "the progress bar is hidden");
  ::Sleep(1500);
  Check(ListRows(main) == kept, "no rows arrive after the load has ended");
  Check(ListCellText(RecordList(main), 0, 0) == L"10248", "the first row is still order 10248");

  // Another table loads whole; then the long one again, left running: the script's Exit then has to end
  // it before the window closes.
  HTREEITEM orders = TableItem(main, L"Orders(");
  Check(orders && ClickTreeItem(Tree(main), orders), "a click on Orders");
  Check(WaitFor([&] {
          return ListRows(main) == 830 && ButtonEnabled(main, ID_FILE_OPEN) && !ButtonEnabled(main, ID_TOOL_STOP);
        }, 20000) && ListCellText(RecordList(main), 0, 1) == L"VINET",
        "its 830 rows load, the first of customer VINET");
  ::Sleep(500);  // the worker's closing steps: a click before its end only selects
  Check(ClickTreeItem(Tree(main), table), "a click on Order Details again");
  bool running = WaitFor([&] {
    return ListCellText(RecordList(main), 0, 1) == L"11" && ButtonEnabled(main, ID_TOOL_STOP);
  }, 10000);
  int rows = ListRows(main);
  Check(running && rows < total, "its load runs again (first row of order 10248, product 11; " + std::to_string(rows) +
                                     " rows; cell \"" + Utf8(ListCellText(RecordList(main), 0, 1)) + "\", Stop " +
                                     (ButtonEnabled(main, ID_TOOL_STOP) ? "on" : "off") + ") when Exit is asked for");
  return Done();
}

// A failed Open over an analysed file (the chosen one held by another program, then Cancel): the tree and
// its file stay, and a table click still shows the table's rows.
int FailedOpen(HWND main, const std::wstring& path, const std::wstring& heldPath) {
  if (!Check(TreeCount(main) > 3 && FileLocked(path), "an analysed file is open")) return Done();
  HANDLE held = ::CreateFileW(heldPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!Check(held != INVALID_HANDLE_VALUE, "another program holds the second file")) return Done();
  const int items = TreeCount(main);
  ::PostMessageW(main, WM_COMMAND, ID_FILE_OPEN, 0);
  HWND dialog = WaitForBrowse(main);
  if (Check(dialog != nullptr, "Open shows the open-database dialog") && ChoosePath(dialog, heldPath)) {
    PressButton(dialog, IDC_START);
    HWND box = WaitForMessage(main, kTitle, L"The selected file is already being used by another process.",
                              "Start tells that the file is in use");
    if (box) PressButton(box, IDOK);
    Check(box && WaitForWindowGone(box, 5000), "the message closes");
    PressButton(dialog, IDCANCEL);
    Check(WaitForWindowGone(dialog, 5000), "Cancel closes the dialog");
  }
  ::CloseHandle(held);
  Check(TreeCount(main) == items && RootText(main) == Upper(path), "the tree stays as it was");
  Check(FileLocked(path), "its file stays open");
  // The tables with rows, clicked one after the other: each shows all its rows.
  int shown = 0;
  HWND tree = Tree(main);
  HTREEITEM root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  HTREEITEM tables = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
  for (HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(tables)));
       item; item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    std::wstring caption = TreeItemText(tree, item);
    const int rows = std::atoi(Utf8(caption.substr(caption.rfind(L'(') + 1)).c_str());
    if (rows == 0) continue;
    if (!Check(ClickTreeItem(tree, item), "a click on " + Utf8(caption))) break;
    const bool loaded = WaitFor([&] {
      return ListRows(main) == rows && ButtonEnabled(main, ID_FILE_OPEN) && !ButtonEnabled(main, ID_TOOL_STOP);
    }, 20000);
    Check(loaded && !FindProgramDialog(main, kProduct, 0, nullptr),
          Utf8(caption) + " shows its rows (" + std::to_string(ListRows(main)) + ") and no failure");
    ++shown;
    ::Sleep(500);  // the worker's closing steps: a click before its end only selects
  }
  Check(shown > 0, "a table with rows was clicked");
  return Done();
}

// The grid's fill speed: the start-up analysis of path, then a click on the table whose caption begins
// with prefix; prints the rows shown and the rows per second from the click to the end of the load.
int GridFill(HWND main, const std::wstring& path, const std::wstring& prefix) {
  HWND dialog = WaitForBrowse(main);
  if (!Check(dialog != nullptr, "the open-database dialog runs at start-up") || !ChoosePath(dialog, path)) return Done();
  PressButton(dialog, IDC_START);
  Check(WaitProgressShown(main), "the analysis starts by itself");
  if (!Check(WaitAnalysisEnd(main, 120000) && TreeCount(main) > 3, "the analysis fills the tree")) return Done();
  HTREEITEM table = TableItem(main, prefix);
  if (!Check(table && ClickTreeItem(Tree(main), table), "a click on the table")) return Done();
  std::wstring caption = TreeItemText(Tree(main), table);
  int expected = std::atoi(Utf8(caption.substr(caption.rfind(L'(') + 1)).c_str());
  DWORD clicked = ::GetTickCount();
  // A small table may be loaded before Stop is ever seen enabled: the end is all rows there and Open back.
  bool ended = WaitFor([&] {
    return ListRows(main) >= expected && !ButtonEnabled(main, ID_TOOL_STOP) && ButtonEnabled(main, ID_FILE_OPEN);
  }, 600000);
  DWORD ms = ::GetTickCount() - clicked;
  int rows = ListRows(main);
  Check(ended, "the load ends");
  Check(rows == expected, "the grid holds the table's " + std::to_string(expected) + " rows (" + std::to_string(rows) + ")");
  // The click's fixed 500 ms pause and the load's closing 150 ms are part of the time.
  std::printf("grid fill: %d rows in %lu ms, %.0f rows/s\n", rows, static_cast<unsigned long>(ms),
              ms ? rows * 1000.0 / ms : 0.0);
  return Done();
}

int CountNotices(HWND main, int expected) {
  // Notices of other copies: any process's dialog with the two-blank title.
  int count = 0;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", kNoticeTitle); w;
       w = ::FindWindowExW(nullptr, w, L"#32770", kNoticeTitle))
    if (::IsWindowVisible(w)) ++count;
  (void)main;
  return Check(count == expected, std::to_string(expected) + " notice(s) open (" + std::to_string(count) + ")") ? 0 : 1;
}

int Notice() {
  HWND notice = nullptr;
  WaitFor([&] { return (notice = ::FindWindowW(L"#32770", kNoticeTitle)) != nullptr; }, 15000);
  if (!Check(notice != nullptr, "a second copy shows the notice titled with two blanks")) return Done();
  Check(MessageBoxText(notice) == L"Velrano for Sql Server is already running", "its text says the program runs");
  return Done();
}

int PressNotice() {
  HWND notice = ::FindWindowW(L"#32770", kNoticeTitle);
  if (!Check(notice != nullptr, "the notice is open")) return Done();
  PressButton(notice, IDOK);
  Check(WaitForWindowGone(notice, 5000), "the notice closes");
  return Done();
}

// Cancels a dialog at start-up if one shows, then Exit, answered Yes; waits for the program's end.
int CloseProgram() {
  HWND main = ::FindWindowW(L"TovanelFrame", kTitle);
  if (!main) return 0;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(main, &pid);
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (HWND dialog = FindProgramDialog(main, kTitle, IDC_START, nullptr)) {
    PressButton(dialog, IDCANCEL);
    WaitForWindowGone(dialog, 5000);
  }
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  if (HWND box = WaitForProgramDialog(main, kProduct, 0, L" Do you want to exit.", 10000)) PressButton(box, IDYES);
  DWORD waited = process ? ::WaitForSingleObject(process, 10000) : WAIT_FAILED;
  if (process) ::CloseHandle(process);
  std::printf("%s\n", waited == WAIT_OBJECT_0 ? "closed" : "did not close");
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}

}  // namespace

int RunShellScenario(int argc, char** argv) {
  const std::string name = argv[1];
  const std::wstring path = argc > 2 ? Wide(argv[2]) : std::wstring();
  if (name == "close") return CloseProgram();
  if (name == "notice") return Notice();
  if (name == "press-notice") return PressNotice();
  HWND main = WaitForMainFrame(20000);
  if (!Check(main != nullptr, "the main window appears")) return Done();
  if (name == "startup-cancel") return StartupCancel(main);
  if (name == "analyse") return Analyse(main, path);
  if (name == "startup-open") return StartupOpen(main, path);
  if (name == "stop-no") return StopNo(main, path);
  if (name == "stop-yes") return StopYes(main, path);
  if (name == "exit-abort") return ExitAbort(main, path);
  if (name == "exit-no") return ExitNo(main);
  if (name == "about-centred") return AboutCentred(main);
  if (name == "stop-at-end") return StopAtEnd(main, path);
  if (name == "exit-at-end") return ExitAtEnd(main, path);
  if (name == "refused") return Refused(main, path);
  if (name == "record-stop") return RecordStop(main, path);
  if (name == "failed-open" && argc > 3) return FailedOpen(main, path, Wide(argv[3]));
  if (name == "grid-fill" && argc > 3) return GridFill(main, path, Wide(argv[3]));
  if (name == "count-notices") return CountNotices(main, argc > 2 ? std::atoi(argv[2]) : 0);
  return -1;
}
