/*
 * Routes colour and owner-draw requests that reach a parent back to the control they concern. The
 * control's window handle is looked up as a C++ object, whose dynamic type decides whether it
 * answers; otherwise the caller goes on with its own handling.
 */
#include "shell/SkinReflection.h"

#include "shell/TransparentStatic.h"
#include "shell/URLLinkButton.h"

bool ReflectSkinMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      CWnd* control = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (auto* label = dynamic_cast<CTransparentStatic*>(control)) {
        *result = label->OnReflectedCtlColor(dc);
        return true;
      }
      if (auto* link = dynamic_cast<CURLLinkButton*>(control)) {
        *result = link->OnReflectedCtlColor(dc);
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Menus send WM_DRAWITEM too, with a menu handle in hwndItem, so the type is checked before
      // the window lookup.
      if (!item || item->CtlType != ODT_BUTTON) return false;
      if (auto* link = dynamic_cast<CURLLinkButton*>(CWnd::FromHandlePermanent(item->hwndItem))) {
        link->DrawItem(*item);
        *result = TRUE;
        return true;
      }
      return false;
    }
  }
  return false;
}
