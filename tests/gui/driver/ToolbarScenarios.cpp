#include "tests/gui/driver/ToolbarScenarios.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "shell/image/ToolbarImagePasses.h"
#include "tests/gui/SkinCapture.h"
#include "tests/gui/driver/ProgramWindows.h"
#include "tests/gui/driver/RemoteWindow.h"
#include "tests/gui/driver/ScenarioChecks.h"
#include "tests/gui/driver/ScreenInput.h"

namespace {


std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

HWND ToolBar(HWND main) { return ::GetDlgItem(main, 59392); }
HWND StatusBar(HWND main) { return ::GetDlgItem(main, 59393); }
HWND Splitter(HWND main) { return ::GetDlgItem(main, 59648); }
HWND Tree(HWND main) { return ::GetDlgItem(Splitter(main), 59648); }

// window's rectangle in the client coordinates of reference.
RECT RectIn(HWND window, HWND reference) {
  RECT r;
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The buttons' rectangles in the toolbar's client coordinates.
std::vector<RECT> ButtonRects(HWND toolbar) {
  std::vector<RECT> rects;
  RemoteBuffer remote(toolbar, sizeof(RECT));
  int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count && remote.Ok(); ++i) {
    RECT r = {};
    if (::SendMessageW(toolbar, TB_GETITEMRECT, i, remote.Param())) remote.Read(&r, sizeof(r));
    rects.push_back(r);
  }
  return rects;
}

POINT ButtonCentre(HWND toolbar, int index) {
  std::vector<RECT> rects = ButtonRects(toolbar);
  POINT at = {0, 0};
  if (index < static_cast<int>(rects.size()))
    at = POINT{(rects[index].left + rects[index].right) / 2, (rects[index].top + rects[index].bottom) / 2};
  ::ClientToScreen(toolbar, &at);
  return at;
}

std::wstring Prompt(HWND main) { return StatusPaneText(StatusBar(main), 0); }

// Keeps the program's idle updates coming (each message ends in one) for ms milliseconds.
void ProvokeIdle(HWND main, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 100) {
    ::PostMessageW(main, WM_NULL, 0, 0);
    ::Sleep(100);
  }
}

// --- Docking --------------------------------------------------------------------------------------

const char* SideName(int side) {
  static const char* names[] = {"top", "bottom", "left", "right"};
  return names[side];
}

// Drags the toolbar by its gripper to a point just inside the frame's client edge of side, and checks
// the layout: the bar along that side, the splitter in the rest, the buttons in a row or a column.
int Dock(HWND main, const std::string& sideName) {
  int side = -1;
  for (int i = 0; i < 4; ++i)
    if (sideName == SideName(i)) side = i;
  if (!Check(side >= 0, "side " + sideName + " is top, bottom, left or right")) return Done();
  HWND toolbar = ToolBar(main);
  RECT client;
  ::GetClientRect(main, &client);
  const int statusTop = RectIn(StatusBar(main), main).top;

  RECT bar;
  ::GetWindowRect(toolbar, &bar);
  const bool vertical = (::GetWindowLongPtrW(toolbar, GWL_STYLE) & CCS_VERT) != 0;
  // The gripper is the strip before the first button: at the left edge of a row, the top of a column.
  POINT grip = vertical ? POINT{(bar.left + bar.right) / 2, bar.top + 4} : POINT{bar.left + 4, (bar.top + bar.bottom) / 2};
  POINT target[] = {{client.right / 2, 3}, {client.right / 2, statusTop - 3}, {3, statusTop / 2}, {client.right - 3, statusTop / 2}};
  POINT drop = target[side];
  ::ClientToScreen(main, &drop);
  Drag(grip, drop);

  auto docked = [&] {
    RECT t = RectIn(toolbar, main);
    switch (side) {
      case 0: return t.top == 0 && t.left == 0 && t.right == client.right && t.bottom < 100;
      case 1: return t.bottom == statusTop && t.left == 0 && t.right == client.right && t.top > statusTop - 100;
      case 2: return t.left == 0 && t.top == 0 && t.bottom == statusTop && t.right < 100;
      default: return t.right == client.right && t.top == 0 && t.bottom == statusTop && t.left > client.right - 100;
    }
  };
  WaitFor(docked, 3000);
  const RECT t = RectIn(toolbar, main);
  const RECT pane = RectIn(Splitter(main), main);
  Check(docked(), "the toolbar lies along the " + sideName + " side (" + Str(t) + ", client " + Str(client) +
                      ", status bar from y " + std::to_string(statusTop) + ")");
  RECT expected = {0, 0, client.right, statusTop};
  if (side == 0) expected.top = t.bottom;
  if (side == 1) expected.bottom = t.top;
  if (side == 2) expected.left = t.right;
  if (side == 3) expected.right = t.left;
  Check(::EqualRect(&pane, &expected) != FALSE, "the splitter fills the rest " + Str(expected) + " (is " + Str(pane) + ")");
  Check(RectIn(Tree(main), Splitter(main)).right == 210, "the tree keeps its width of 210 pixels");

  std::vector<RECT> buttons = ButtonRects(toolbar);
  RECT inside;
  ::GetClientRect(toolbar, &inside);
  bool lined = buttons.size() == 6, within = true;
  for (size_t i = 0; i < buttons.size(); ++i) {
    RECT hit;
    within = within && ::IntersectRect(&hit, &buttons[i], &inside) && ::EqualRect(&hit, &buttons[i]);
    if (i == 0) continue;
    if (side >= 2) lined = lined && buttons[i].left == buttons[0].left && buttons[i].top >= buttons[i - 1].bottom;
    else lined = lined && buttons[i].top == buttons[0].top && buttons[i].left >= buttons[i - 1].right;
  }
  Check(lined, std::string("the six buttons stand in a ") + (side >= 2 ? "column" : "row") + " (last at " +
                   (buttons.empty() ? std::string("-") : Str(buttons.back())) + ")");
  Check(within, "every button lies inside the bar (client " + Str(inside) + ")");
  return Done();
}

// --- Prompts --------------------------------------------------------------------------------------

// The text of the program's tooltip that shows, or empty.
std::wstring ShownTip(HWND main) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(main, &process);
  for (HWND w = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
       w = ::FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    if (owner == process && ::IsWindowVisible(w)) return WindowText(w);
  }
  return std::wstring();
}

// The mouse on Open, then on Exit: each prompt shows and stays through idle updates; the tooltip
// shows the short name. Leaves the mouse on Open (the script takes its picture then).
int PromptToolbar(HWND main) {
  HWND toolbar = ToolBar(main);
  MouseTo(POINT{10, 700});
  MouseTo(ButtonCentre(toolbar, 0));
  {
    const bool ok = WaitFor([&] { return Prompt(main) == L"Open an existing document"; }, 3000);
    Check(ok, "the mouse on Open shows its prompt (pane 0 \"" + Utf8(Prompt(main)) + "\")");
  }
  ProvokeIdle(main, 1200);
  Check(Prompt(main) == L"Open an existing document", "the prompt stays through the idle updates");
  {
    const bool ok = WaitFor([&] { return ShownTip(main) == L"Open"; }, 4000);
    Check(ok, "the tooltip says \"Open\" (\"" + Utf8(ShownTip(main)) + "\")");
  }

  MouseTo(ButtonCentre(toolbar, 5));
  {
    const bool ok = WaitFor([&] { return Prompt(main) == L"Close Application "; }, 3000);
    Check(ok, "the mouse on Exit shows its prompt (\"" + Utf8(Prompt(main)) + "\")");
  }
  MouseTo(ButtonCentre(toolbar, 0));
  {
    const bool ok = WaitFor([&] { return Prompt(main) == L"Open an existing document"; }, 3000);
    Check(ok, "back on Open, its prompt again");
  }
  ProvokeIdle(main, 500);
  return Done();
}

// The mouse leaves the toolbar: pane 0 is the idle text again. Then the File menu: its selected item's
// prompt stays while the menu is open and goes with the menu.
int PromptLeave(HWND main) {
  RECT tree;
  ::GetWindowRect(Tree(main), &tree);
  MouseTo(POINT{(tree.left + tree.right) / 2, (tree.top + tree.bottom) / 2});
  {
    const bool ok = WaitFor([&] { return Prompt(main).empty(); }, 3000);
    Check(ok, "off the toolbar pane 0 is empty again (\"" + Utf8(Prompt(main)) + "\")");
  }

  ::PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  {
    const bool ok = WaitFor([&] { return Prompt(main) == L"Open an existing document"; }, 3000);
    Check(ok, "the File menu opens on Open and shows its prompt (\"" + Utf8(Prompt(main)) + "\")");
  }
  ::Sleep(1000);  // the menu's idle time refreshes the command states meanwhile
  Check(Prompt(main) == L"Open an existing document", "the prompt stays while the menu is open");
  // Down the menu: Stop (no prompt), Save, then Exit past the separator.
  const wchar_t* const below[] = {L"", L"Saved Recovered Data", L"Close Application "};
  for (const wchar_t* prompt : below) {
    ::PostMessageW(main, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(main, WM_KEYUP, VK_DOWN, 0);
    const bool ok = WaitFor([&] { return Prompt(main) == prompt; }, 3000);
    Check(ok, "the next item down shows \"" + Utf8(prompt) + "\" (pane 0 \"" + Utf8(Prompt(main)) + "\")");
  }
  for (int i = 0; i < 2; ++i) {
    ::PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(main, WM_KEYUP, VK_ESCAPE, 0);
    ::Sleep(150);
  }
  {
    const bool ok = WaitFor([&] { return Prompt(main).empty(); }, 3000);
    Check(ok, "the menu closed, pane 0 is empty again (\"" + Utf8(Prompt(main)) + "\")");
  }
  return Done();
}

}  // namespace

// --- Pixels -------------------------------------------------------------------------------------------

namespace {

// The button strip as the program stores it (top row first, 0x00RRGGBB).
Capture LoadStrip() {
  Capture strip;
  const std::wstring path = SourceFolder() + L"\\res\\art\\Toolbar.bmp";
  HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return strip;
  BITMAP info;
  ::GetObjectW(bitmap, sizeof(info), &info);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  RECT all = {0, 0, info.bmWidth, info.bmHeight};
  strip = CaptureDc(memory, all);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(bitmap);
  return strip;
}

uint32_t Grey(uint32_t rgb) {
  uint8_t g = ToolbarGreyValue(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  return (uint32_t{g} << 16) | (uint32_t{g} << 8) | g;
}

// Whether the screen shows image `index` of the strip (grey when `grey`) somewhere inside `button`
// (screen coordinates), every non-transparent pixel exactly.
bool ShowsImage(const Capture& strip, int index, bool grey, const RECT& button, std::string* detail) {
  const int w = 38, h = 44;
  const Capture shot = CaptureScreenRect(button);
  const uint32_t transparent = (kToolbarTransparentR << 16) | (kToolbarTransparentG << 8) | kToolbarTransparentB;
  int best = -1;
  for (int dy = 0; dy + h <= shot.height; ++dy)
    for (int dx = 0; dx + w <= shot.width; ++dx) {
      int matching = 0, total = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t stored = strip.At(index * w + x, y);
          if (stored == transparent) continue;
          ++total;
          matching += shot.At(dx + x, dy + y) == (grey ? Grey(stored) : stored);
        }
      if (matching * 100 / (total ? total : 1) > best) best = matching * 100 / (total ? total : 1);
    }
  *detail = std::to_string(best) + "% of its pixels at the best place";
  return best == 100;
}

}  // namespace

int CheckMainWindowPixels(HWND main) {
  const int before = FailureCount();
  // The mouse away from the toolbar, so that no button shows its darker picture.
  RECT pane;
  ::GetWindowRect(Splitter(main), &pane);
  MouseTo(POINT{pane.right - 20, pane.bottom - 20});
  ::Sleep(300);

  const Capture strip = LoadStrip();
  if (Check(strip.width == 6 * 38 && strip.height == 44, "the button strip res/art/Toolbar.bmp is read (228 x 44)")) {
    HWND toolbar = ToolBar(main);
    std::vector<RECT> buttons = ButtonRects(toolbar);
    struct Expect {
      int index;
      bool grey;
      const char* what;
    };
    const Expect expects[] = {{0, false, "Open (available)"}, {1, true, "Stop (unavailable, grey)"},
                              {2, true, "Save (unavailable, grey)"}, {5, false, "Exit (available)"}};
    for (const Expect& e : expects) {
      if (e.index >= static_cast<int>(buttons.size())) continue;
      RECT r = buttons[e.index];
      ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
      std::string detail;
      const bool shown = ShowsImage(strip, e.index, e.grey, r, &detail);
      Check(shown, std::string("the toolbar band shows the picture of ") + e.what + ": " + detail);
    }
  }

  // The tree's root: its text rectangle (the control's own) holds dark text on the window colour, and
  // a rectangle as large below it, where no item is, only the window colour.
  HWND tree = Tree(main);
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  RemoteBuffer remote(tree, sizeof(RECT));
  RECT text = {};
  std::memcpy(&text, &root, sizeof(root));
  if (Check(root && remote.Write(&text, sizeof(text)) && ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, remote.Param()) &&
                remote.Read(&text, sizeof(text)),
            "the tree's root has a place")) {
    ::MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&text), 2);
    const Capture shot = CaptureScreenRect(text);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    int dark = 0, left = shot.width, right = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        uint32_t p = shot.At(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96) {
          ++dark;
          if (x < left) left = x;
          if (x > right) right = x;
        }
      }
    Check(dark > 40 && right - left > shot.width / 2,
          "the root's text is drawn across its rectangle " + Str(text) + " (" + std::to_string(dark) + " dark pixels, x " +
              std::to_string(left) + ".." + std::to_string(right) + ")");
    RECT below = text;
    ::OffsetRect(&below, 0, 3 * (text.bottom - text.top));
    const Capture empty = CaptureScreenRect(below);
    Check(empty.width > 0 && empty.Count(window) == empty.width * empty.height,
          "below the root the tree shows only its background colour");
  }
  return FailureCount() - before;
}

int RunToolbarScenario(int argc, char** argv) {
  const std::string name = argv[1];
  if (name != "dock" && name != "prompt-toolbar" && name != "prompt-leave") return -1;
  HWND main = WaitForMainFrame(20000);
  if (!Check(main != nullptr, "the main window appears")) return Done();
  if (name == "dock") return Dock(main, argc > 2 ? argv[2] : "");
  if (name == "prompt-toolbar") return PromptToolbar(main);
  return PromptLeave(main);
}
