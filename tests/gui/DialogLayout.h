// Checks of a dialog's layout as the font in use lays it out: every label shows its text whole, and the
// dialog's picture covers the whole client area (its bands reach the edges).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The controls of dialog whose text does not fit them with their own font, wrapped as the control wraps
// it: "<text>: needs W x H, has w x h". Statics and push buttons with a text; group boxes and bitmaps
// are passed over.
inline std::vector<std::string> CutLabels(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = L"";
    ::GetClassNameW(child, cls, 32);
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    const bool isStatic = lstrcmpiW(cls, L"Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT;
    const bool isButton = lstrcmpiW(cls, L"Button") == 0 && (style & BS_TYPEMASK) != BS_GROUPBOX;
    if (!isStatic && !isButton) continue;
    wchar_t text[512] = L"";
    ::SendMessageW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    if (!text[0]) continue;
    RECT client;
    ::GetClientRect(child, &client);
    HDC dc = ::GetDC(child);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)));
    RECT need = {0, 0, client.right, 0};
    ::DrawTextW(dc, text, -1, &need, DT_CALCRECT | (isStatic ? DT_WORDBREAK : DT_SINGLELINE) | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(child, dc);
    if (need.right > client.right || need.bottom > client.bottom) {
      char utf8[1024] = "";
      ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
      cut.push_back(std::string(utf8) + ": needs " + std::to_string(need.right) + " x " + std::to_string(need.bottom) +
                    ", has " + std::to_string(client.right) + " x " + std::to_string(client.bottom));
    }
  }
  return cut;
}

// Whether the picture control covers the dialog's whole client area.
inline bool PictureCoversClient(HWND dialog, HWND picture, std::string* detail) {
  RECT client, shown;
  ::GetClientRect(dialog, &client);
  ::GetWindowRect(picture, &shown);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
  *detail = "picture " + std::to_string(shown.left) + "," + std::to_string(shown.top) + " to " +
            std::to_string(shown.right) + "," + std::to_string(shown.bottom) + " over a client of " +
            std::to_string(client.right) + " x " + std::to_string(client.bottom);
  return shown.left <= 0 && shown.top <= 0 && shown.right >= client.right && shown.bottom >= client.bottom;
}
