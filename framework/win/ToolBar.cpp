#include "framework/win/ToolBar.h"

#include <vector>

bool CToolBar::CreateEx(HWND parent, DWORD controlStyle, DWORD style, UINT id) {
  RECT none = {0, 0, 0, 0};
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEW, L"", style | controlStyle, none, parent, id)) return false;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  return true;
}

bool CToolBar::LoadToolBar(UINT resourceId) {
  HRSRC found = ::FindResourceW(AppInstance(), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
  if (!found) return false;
  DWORD size = ::SizeofResource(AppInstance(), found);
  HGLOBAL loaded = ::LoadResource(AppInstance(), found);
  const WORD* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
  if (!words || size < 4 * sizeof(WORD) || words[0] != 1) return false;
  size_t count = words[3];
  if (size < (4 + count) * sizeof(WORD)) return false;  // a layout cut short is refused whole
  m_imageSize = SIZE{words[1], words[2]};
  SetBitmapSize(m_imageSize);
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (size_t i = 0; i < count; ++i) {
    TBBUTTON button = {};
    button.idCommand = words[4 + i];
    if (button.idCommand == 0) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = image++;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    }
    buttons.push_back(button);
  }
  SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  AutoSize();
  return true;
}

bool CToolBar::LoadBitmap(UINT bitmapId) {
  TBADDBITMAP add = {AppInstance(), bitmapId};
  int images = 0;
  for (int i = 0; i < GetButtonCount(); ++i)
    if (GetItemID(i) != 0) ++images;
  return SendMessage(TB_ADDBITMAP, images, reinterpret_cast<LPARAM>(&add)) >= 0;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button = {};
  return GetButton(index, &button) ? static_cast<UINT>(button.idCommand) : 0;
}
