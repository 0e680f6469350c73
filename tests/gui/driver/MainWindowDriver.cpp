// Drives a running Tovanel.exe from outside, through its window tree, and asserts what the main window
// shows right after start-up. Commands:
//   check   waits for the main window and checks it; exit code 0 when every check passed
//   close   cancels the start-up dialog if it is open, asks the main window to close, answers the
//           exit question Yes and waits for the program to end
//   the scenarios of the shell's commands (ShellScenarios.cpp), of the toolbar (ToolbarScenarios.cpp)
//   of Help (HelpScenarios.cpp) and of the tree's check boxes (CheckBoxScenarios.cpp)
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/gui/driver/CheckBoxScenarios.h"
#include "tests/gui/driver/HelpScenarios.h"
#include "tests/gui/driver/ProgramWindows.h"
#include "tests/gui/driver/RemoteWindow.h"
#include "tests/gui/driver/ScenarioChecks.h"
#include "tests/gui/driver/ShellScenarios.h"
#include "tests/gui/driver/ToolbarScenarios.h"

namespace {

const wchar_t kTitle[] = L" Velrano for Sql Server";

template <class T>
std::string Str(T value) { return std::to_string(value); }

// The frame by its class: the open-database dialog carries the same title.
HWND WaitForMainWindow(DWORD timeoutMs) { return WaitForMainFrame(timeoutMs); }

// Direct children of parent, in z-order.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) out.push_back(child);
  return out;
}

RECT RectIn(HWND window, HWND reference) {
  RECT r;
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void CheckFrame(HWND main) {
  Check(::IsZoomed(main) != FALSE, "main window is maximised");
  Check(WindowText(main) == kTitle, "title is \" Velrano for Sql Server\"");
  Check(::GetMenu(main) != nullptr, "main window has its menu");
}

void CheckSplitter(HWND main) {
  HWND splitter = ::GetDlgItem(main, 59648);
  Check(splitter && ::IsWindowVisible(splitter), "splitter fills the client as pane 59648");
  if (!splitter) return;
  HWND left = ::GetDlgItem(splitter, 59648);
  HWND right = ::GetDlgItem(splitter, 59649);
  Check(left && ClassName(left) == L"SysTreeView32", "left pane is the tree control");
  if (left) {
    RECT r = RectIn(left, splitter);
    Check(r.left == 0 && r.right == 210, "left pane is 210 pixels wide (is " + Str(r.right - r.left) + ")");
  }
  Check(right && ::IsWindowVisible(right), "right pane shows a view");
  if (right) Check(::GetDlgItem(right, IDC_MESSAGE_PICTURE) != nullptr, "right pane shows the picture pane (control 1015)");

  // The four right-pane views: the shown one carries the pane's id, the other three id 0 and hidden.
  int views = 0, hidden = 0;
  bool listHidden = false, readerHidden = false, aboutHidden = false;
  for (HWND child : Children(splitter)) {
    if (child == left) continue;
    ++views;
    int id = ::GetDlgCtrlID(child);
    bool visible = ::IsWindowVisible(child) != FALSE;
    if (child == right) continue;
    if (id == 0 && !visible) ++hidden;
    if (HWND list = ::GetDlgItem(child, IDC_RECORD_LIST)) listHidden = !visible && !::IsWindowVisible(list);
    else if (::GetDlgItem(child, IDC_ABOUT_PICTURE)) aboutHidden = !visible;
    else if (!::GetWindow(child, GW_CHILD)) readerHidden = !visible;
  }
  Check(views == 4, "right pane holds four views (has " + Str(views) + ")");
  Check(hidden == 3, "three views carry id 0 and are hidden");
  Check(listHidden, "list view and its list control are hidden");
  Check(aboutHidden, "about pane is hidden");
  Check(readerHidden, "reader view (the empty form) is hidden");
}

void CheckTree(HWND main) {
  HWND tree = ::GetDlgItem(::GetDlgItem(main, 59648), 59648);
  if (!tree) return;
  Check(::SendMessageW(tree, TVM_GETCOUNT, 0, 0) == 1, "tree holds one item");
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  Check(root && Utf8(TreeItemText(tree, root)) == "Velrano for Sql Server",
        "tree root is \"Velrano for Sql Server\" (is \"" + Utf8(TreeItemText(tree, root)) + "\")");
  LONG_PTR style = ::GetWindowLongPtrW(tree, GWL_STYLE);
  Check((style & TVS_HASLINES) && (style & TVS_LINESATROOT), "tree has lines and lines at the root");
}

void CheckToolbar(HWND main) {
  HWND toolbar = ::GetDlgItem(main, 59392);
  Check(toolbar && ClassName(toolbar) == L"ToolbarWindow32", "toolbar is child 59392");
  if (!toolbar) return;
  Check(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0) == 6, "toolbar has six buttons");
  struct Button {
    UINT id;
    const char* name;
    bool enabled;  // right after start-up: nothing open, nothing running, nothing checked
  };
  const Button buttons[] = {{ID_FILE_OPEN, "Open", true},  {ID_TOOL_STOP, "Stop", false},
                            {ID_TOOL_SAVE, "Save", false}, {ID_TOOL_HELP, "Help", true},
                            {ID_TOOL_ABOUT, "About", true}, {ID_TOOL_EXIT, "Exit", true}};
  for (int i = 0; i < 6; ++i) {
    const Button& b = buttons[i];
    Check(::SendMessageW(toolbar, TB_COMMANDTOINDEX, b.id, 0) == i, std::string(b.name) + " is button " + Str(i));
    bool enabled = ::SendMessageW(toolbar, TB_ISBUTTONENABLED, b.id, 0) != 0;
    Check(enabled == b.enabled, std::string(b.name) + (b.enabled ? " is enabled" : " is disabled"));
  }
}

void CheckStatusBar(HWND main) {
  HWND status = ::GetDlgItem(main, 59393);
  Check(status && ClassName(status) == L"msctls_statusbar32", "status bar is child 59393");
  if (!status) return;
  Check(::SendMessageW(status, SB_GETPARTS, 0, 0) == 6, "status bar has six panes");
  Check(StatusPaneText(status, 0).empty(), "pane 0 (message) is empty");
  Check(StatusPaneText(status, 4) == L"   ", "pane 4 shows three blanks");
  Check(StatusPaneText(status, 5) == L"        ", "pane 5 shows eight blanks");

  HWND progress = ::GetDlgItem(status, 1);
  Check(progress && ClassName(progress) == L"msctls_progress32", "progress bar is child 1 of the status bar");
  if (!progress) return;
  Check(!::IsWindowVisible(progress), "progress bar is hidden");
  RECT r = RectIn(progress, status);
  Check(r.left == 200 && r.right == 500 && r.top == 0 && r.bottom == 17,
        "progress bar lies at x 200..500, y 0..17 (is " + Str(r.left) + ".." + Str(r.right) + ", " + Str(r.top) +
            ".." + Str(r.bottom) + ")");
  Check(::SendMessageW(progress, PBM_GETRANGE, FALSE, 0) == 100 && ::SendMessageW(progress, PBM_GETPOS, 0, 0) == 0,
        "progress range 0..100 at 0");
}

int CommandCheck() {
  HWND main = WaitForMainWindow(20000);
  Check(main != nullptr, "a visible top-level window titled \" Velrano for Sql Server\" appears");
  if (!main) return 1;
  ::Sleep(300);  // let the first idle update run
  CheckFrame(main);
  CheckSplitter(main);
  CheckTree(main);
  CheckToolbar(main);
  CheckStatusBar(main);
  CheckMainWindowPixels(main);
  return Done();
}

// A crash of the driver is a failure with a fixed code, never a hanging crash dialog.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "crash: exception 0x%08lx\n", static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  ::ExitProcess(97);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
  ::SetUnhandledExceptionFilter(CrashFilter);
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  _setmode(_fileno(stdout), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tovanel_gui_driver check|close|SCENARIO [ARG]\n");
    return 2;
  }
  if (std::strcmp(argv[1], "check") == 0) return CommandCheck();
  int result = RunHelpScenario(argc, argv);
  if (result < 0) result = RunShellScenario(argc, argv);
  if (result < 0) result = RunToolbarScenario(argc, argv);
  if (result < 0) result = RunCheckBoxScenario(argc, argv);
  if (result >= 0) return result;
  std::fprintf(stderr, "unknown command %s\n", argv[1]);
  return 2;
}
