#include "tests/gui/driver/CheckBoxScenarios.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/gui/SkinCapture.h"
#include "tests/gui/driver/ProgramWindows.h"
#include "tests/gui/driver/RemoteWindow.h"
#include "tests/gui/driver/ScenarioChecks.h"
#include "tests/gui/driver/ScreenInput.h"

namespace {

HWND Tree(HWND main) { return ::GetDlgItem(::GetDlgItem(main, 59648), 59648); }

HTREEITEM Next(HWND tree, HTREEITEM item, WPARAM how) {
  return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// 1 unchecked, 2 checked, 0 no box.
int StateImage(HWND tree, HTREEITEM item) {
  return static_cast<int>((::SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12) & 15);
}

// The item's check box in screen coordinates: the points of its row that the control's hit test places
// on the item's state icon.
RECT BoxRect(HWND tree, HTREEITEM item) {
  RECT row = {};
  RemoteBuffer remote(tree, sizeof(TVHITTESTINFO));
  if (!remote.Ok()) return row;
  std::memcpy(&row, &item, sizeof(item));  // on input the rectangle's first bytes carry the item handle
  remote.Write(&row, sizeof(row));
  if (!::SendMessageW(tree, TVM_GETITEMRECT, FALSE, remote.Param())) return RECT{};
  remote.Read(&row, sizeof(row));
  RECT box = {-1, row.top, -1, row.bottom};
  for (int x = 0; x < 200; ++x) {
    TVHITTESTINFO hit = {};
    hit.pt = POINT{x, (row.top + row.bottom) / 2};
    remote.Write(&hit, sizeof(hit));
    auto at = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_HITTEST, 0, remote.Param()));
    remote.Read(&hit, sizeof(hit));
    if (at != item || !(hit.flags & TVHT_ONITEMSTATEICON)) continue;
    if (box.left < 0) box.left = x;
    box.right = x + 1;
  }
  ::MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// The boxes of the items the scenario uses, found once (the tree does not scroll meanwhile).
std::vector<std::pair<HTREEITEM, RECT>> g_boxes;
RECT Box(HWND tree, HTREEITEM item) {
  for (const auto& known : g_boxes)
    if (known.first == item) return known.second;
  g_boxes.emplace_back(item, BoxRect(tree, item));
  return g_boxes.back().second;
}

void ClickBox(HWND tree, HTREEITEM item) {
  RECT box = Box(tree, item);
  MouseTo(POINT{(box.left + box.right) / 2 + 1, (box.top + box.bottom) / 2});
  MouseButton(true);
  MouseButton(false);
}

// The program has taken every input so far and painted: it answers, and a while later still does.
void Settle(HWND main) {
  DWORD_PTR ignored = 0;
  for (int i = 0; i < 2; ++i) {
    ::Sleep(100);
    ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  }
}

struct Items {
  HTREEITEM root, tables, first, second, programmability;
};

// The listed items the scenario looks at, and their names for the report.
std::vector<std::pair<HTREEITEM, std::string>> Watched(const Items& it) {
  return {{it.root, "the root"}, {it.tables, "Tables"}, {it.first, "the first table"}, {it.second, "the second table"},
          {it.programmability, "Programmability"}};
}

// Each sequence of clicks (r: the root's box, t: the first table's), given quickly one after the other
// from a tree with nothing checked, and the states it leaves: root, Tables, first, second table,
// Programmability.
struct Sequence {
  const char* clicks;
  int states[5];
};
const Sequence kSequences[] = {
    {"rrt", {1, 1, 2, 1, 1}},  // checked all, unchecked all, then one table
    {"rt", {1, 1, 1, 2, 2}},   // all but the one table
    {"tr", {2, 2, 2, 2, 2}},   // the root was not checked: it checks everything
    {"rrr", {2, 2, 2, 2, 2}},
    {"tt", {1, 1, 1, 1, 1}},
};

// Unchecks everything with slow clicks on the root's box.
void ClearChecks(HWND main, const Items& it) {
  HWND tree = Tree(main);
  for (int i = 0; i < 3 && (StateImage(tree, it.root) != 1 || StateImage(tree, it.first) != 1 ||
                            StateImage(tree, it.programmability) != 1);
       ++i) {
    ClickBox(tree, it.root);
    ::Sleep(550);  // past the double-click time
    Settle(main);
  }
}

int QuickChecks(HWND main) {
  HWND tree = Tree(main);
  Items it = {};
  it.root = Next(tree, nullptr, TVGN_ROOT);
  it.tables = it.root ? Next(tree, it.root, TVGN_CHILD) : nullptr;
  it.first = it.tables ? Next(tree, it.tables, TVGN_CHILD) : nullptr;
  it.second = it.first ? Next(tree, it.first, TVGN_NEXT) : nullptr;
  it.programmability = it.tables ? Next(tree, it.tables, TVGN_NEXT) : nullptr;
  if (!Check(it.second && it.programmability && StateImage(tree, it.root) == 1,
             "the tree holds two tables and Programmability, nothing checked"))
    return Done();
  ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(it.root));
  // The selected root's long caption scrolled the tree sideways: back to its left edge, as the user
  // would with the scroll bar, so that the boxes show.
  ::SendMessageW(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  ::SetForegroundWindow(main);
  Settle(main);

  // What the boxes look like, unchecked and checked, on the screen; and one root click's time.
  const RECT rootBox = Box(tree, it.root);
  const Capture unchecked = CaptureScreenRect(rootBox);
  const DWORD clicked = ::GetTickCount();
  ClickBox(tree, it.root);
  const bool cascaded = WaitFor([&] { return StateImage(tree, it.programmability) == 2; }, 10000);
  const DWORD took = ::GetTickCount() - clicked;
  Check(cascaded && took < 1000, "a root click checks the whole tree within 1 s (" + std::to_string(took) + " ms)");
  ::Sleep(550);
  Settle(main);
  const Capture checked = CaptureScreenRect(Box(tree, it.root));
  if (!Check(!(unchecked == checked) && unchecked.width >= 10,
             "the checked box looks unlike the unchecked one (box " + std::to_string(unchecked.width) + " pixels wide)"))
    return Done();

  for (const Sequence& s : kSequences) {
    ClearChecks(main, it);
    for (const char* c = s.clicks; *c; ++c) ClickBox(tree, *c == 'r' ? it.root : it.first);
    ::Sleep(550);  // the program has taken the clicks, and no click afterwards pairs with the last
    Settle(main);
    std::string states, boxes;
    bool statesRight = true, boxesRight = true;
    auto watched = Watched(it);
    for (size_t i = 0; i < watched.size(); ++i) {
      const int state = StateImage(tree, watched[i].first);
      const Capture box = CaptureScreenRect(Box(tree, watched[i].first));
      const int shown = box == checked ? 2 : box == unchecked ? 1 : 0;
      states += std::to_string(state);
      boxes += std::to_string(shown);
      statesRight = statesRight && state == s.states[i];
      boxesRight = boxesRight && shown == state;
    }
    Check(statesRight, std::string("quick clicks \"") + s.clicks + "\" leave the states the clicks ask for (" +
                           states + " of root, Tables, two tables, Programmability)");
    Check(boxesRight, std::string("after \"") + s.clicks + "\" the boxes show those states (" + boxes + ")");
  }
  ClearChecks(main, it);
  return Done();
}

}  // namespace

int RunCheckBoxScenario(int argc, char** argv) {
  (void)argc;
  const std::string name = argv[1];
  if (name != "quick-checks") return -1;
  HWND main = WaitForMainFrame(20000);
  if (!Check(main != nullptr, "the main window appears")) return Done();
  return QuickChecks(main);
}
