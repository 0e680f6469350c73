/*
 * Turns a dialog's push button into a link that the mouse alone can follow. Bind changes the style
 * and subclasses the control; from then on OnMessage filters the keyboard first, then follows the
 * mouse, and leaves the rest to CButton. Hover and visited changes only set a flag and invalidate
 * the button, and DrawItem picks the colour from those flags at the next painting.
 */
#include "shell/URLLinkButton.h"

#include "shell/TransparentStatic.h"

namespace {
// The system's hand cursor, loaded by the first link button and shared by all.
HCURSOR g_linkCursor = nullptr;
}  // namespace

CURLLinkButton::CURLLinkButton()
    : m_normalColour(::GetSysColor(COLOR_HIGHLIGHT)),
      m_hoverColour(::GetSysColor(COLOR_HOTLIGHT)),
      m_visitedColour(RGB(128, 0, 128)),
      m_disabledColour(::GetSysColor(COLOR_GRAYTEXT)) {
  // A system cursor is shared and needs no destroying. If loading fails, the pointer stays null
  // and the next link tries again.
  if (!g_linkCursor) g_linkCursor = ::LoadCursorW(nullptr, IDC_HAND);
}

CURLLinkButton::~CURLLinkButton() {
  // Only the font made in DrawItem belongs to this object; the control's own font is never deleted
  // here.
  if (m_linkFont) ::DeleteObject(m_linkFont);
}

bool CURLLinkButton::Bind(HWND parent, int id) {
  HWND control = ::GetDlgItem(parent, id);
  if (!control || m_hWnd) return false;
  LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
  // The type bits hold one number, not separate flags, so the old type must be cleared before the
  // new one is set.
  style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
  ::SetWindowLongPtrW(control, GWL_STYLE, style);
  return SubclassWindow(control);
}

void CURLLinkButton::SetVisited(bool visited) {
  m_visited = visited;
  if (m_hWnd) Invalidate();
}

COLORREF CURLLinkButton::CurrentTextColour() const {
  // Disabled wins over hover, and hover over visited. DrawItem repeats this order but takes the
  // enabled state from the draw request, so change both together.
  if (m_hWnd && !::IsWindowEnabled(m_hWnd)) return m_disabledColour;
  if (m_hover) return m_hoverColour;
  return m_visited ? m_visitedColour : m_normalColour;
}

void CURLLinkButton::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  HFONT controlFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!m_linkFont) {
    LOGFONTW font = {};
    HGDIOBJ source = controlFont ? static_cast<HGDIOBJ>(controlFont) : ::GetStockObject(DEFAULT_GUI_FONT);
    ::GetObjectW(source, sizeof(font), &font);
    // A positive height is that of the whole character cell, so the link keeps this size whatever
    // the control's font; face and other attributes are inherited.
    font.lfHeight = 14;
    font.lfWeight = 800;
    font.lfUnderline = TRUE;
    m_linkFont = ::CreateFontIndirectW(&font);
  }
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  // A disabled link is drawn in the control's plain font, without the underline; so is an enabled
  // one if the link font could not be made.
  HGDIOBJ oldFont = ::SelectObject(dc, enabled && m_linkFont ? m_linkFont : controlFont);
  ::SetTextColor(dc, enabled ? (m_hover ? m_hoverColour : m_visited ? m_visitedColour : m_normalColour)
                             : m_disabledColour);
  ::SetBkMode(dc, TRANSPARENT);
  CString caption = GetWindowText();
  RECT rect = item.rcItem;
  ::DrawTextW(dc, W(caption), -1, &rect, DT_SINGLELINE | DT_LEFT | DT_TOP);
  ::SelectObject(dc, oldFont);
}

LRESULT CURLLinkButton::OnReflectedCtlColor(HDC dc) { return TransparentCtlColor(dc); }

bool CURLLinkButton::SwallowKey(UINT msg, WPARAM key) {
  if (key != VK_SPACE && key != VK_RETURN) return false;
  switch (msg) {
    case WM_KEYDOWN:
      m_enterDown = true;
      return true;
    case WM_KEYUP:
      if (key == VK_SPACE) return true;
      if (m_enterDown) {
        m_enterDown = false;
        return true;
      }
      // An Enter released here with no swallowed key-down before it, such as one pressed in
      // another window, is not held back.
      return false;
    case WM_CHAR:
      return true;
  }
  return false;
}

LRESULT CURLLinkButton::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Key filtering: Space and Enter never reach the button's own handling (which would click it);
  // any other keystroke or mouse message ends a swallowed Enter.
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST && SwallowKey(msg, wParam)) return 0;
  if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST))
    m_enterDown = false;

  switch (msg) {
    case WM_GETDLGCODE: {
      // The dialog manager would turn Space into a click and Enter into the default button; asking
      // for these keystrokes keeps them here, where they are swallowed.
      const MSG* pending = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = Default(msg, wParam, lParam);
      // The structure is present only when the query concerns a particular message; a general
      // query keeps the default answer.
      if (pending && (pending->message == WM_KEYDOWN || pending->message == WM_KEYUP ||
                      pending->message == WM_CHAR) &&
          (pending->wParam == VK_SPACE || pending->wParam == VK_RETURN))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_MOUSEMOVE:
      // One request serves a whole visit of the mouse: the flag stays set until the mouse leaves.
      // The hover time is 1 millisecond, so the colour changes almost as soon as the mouse rests.
      if (!m_tracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSEHOVER:
      m_hover = true;
      Invalidate();
      return 0;
    case WM_MOUSELEAVE:
      // The leave message ends the tracking, so clearing the flag lets the next mouse move request
      // it again.
      m_tracking = false;
      m_hover = false;
      Invalidate();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && g_linkCursor) {
        ::SetCursor(g_linkCursor);
        return TRUE;
      }
      break;
    case WM_KILLFOCUS: {
      LRESULT result = Default(msg, wParam, lParam);
      Invalidate();
      return result;
    }
  }
  return CButton::OnMessage(msg, wParam, lParam);
}
