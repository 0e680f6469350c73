/*
 * Ties a window handle to a C++ object by a window property and a replaced window procedure.
 * BeginAttach sets a thread-local pending object and a CBT hook; the hook attaches the object
 * before the window's first message and removes itself, and EndAttach clears whatever is left.
 * From then on WindowProc finds the object by the property and calls OnMessage, whose base version
 * falls back to the earlier procedure. WM_NCDESTROY undoes the link.
 */
#include "framework/win/Wnd.h"

#include <vector>

namespace {
// The property that links a window to its CWnd object.
const wchar_t kObjectProperty[] = L"TovanelWindowObject";

// The window being created on this thread and the hook that attaches it at its first message.
thread_local CWnd* t_pendingWindow = nullptr;
thread_local HHOOK t_creationHook = nullptr;
}  // namespace

HINSTANCE AppInstance() { return ::GetModuleHandleW(nullptr); }

CString LoadResourceString(UINT id) {
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadString stores a pointer to the resource itself in text. That
  // string need not end in a zero, so the copy relies on the returned length.
  int length = ::LoadStringW(AppInstance(), id, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || !text) return CString();
  return CString(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
}

CWnd::~CWnd() {
  // An object that dies before its window stops receiving the window's messages.
  if (m_hWnd && m_prevProc) DetachProc();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return hWnd ? static_cast<CWnd*>(::GetPropW(hWnd, kObjectProperty)) : nullptr;
}

void CWnd::AttachProc(HWND hWnd) {
  // The handle and the property are set before the procedure is swapped, so WindowProc finds a
  // complete object from its first call.
  m_hWnd = hWnd;
  ::SetPropW(hWnd, kObjectProperty, this);
  m_prevProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
}

void CWnd::DetachProc() {
  if (m_prevProc) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_prevProc));
  ::RemovePropW(m_hWnd, kObjectProperty);
  m_prevProc = nullptr;
  m_hWnd = nullptr;
}

HWND CWnd::Detach() {
  // Saved first because DetachProc nulls m_hWnd. A handle taken by Attach has no m_prevProc, so
  // there is no procedure to put back.
  HWND hWnd = m_hWnd;
  if (m_prevProc) DetachProc();
  m_hWnd = nullptr;
  return hWnd;
}

bool CWnd::SubclassWindow(HWND hWnd) {
  // A window that already has an object is refused, since a second property value would replace
  // the link to the first.
  if (!hWnd || FromHandlePermanent(hWnd)) return false;
  AttachProc(hWnd);
  return true;
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_pendingWindow) {
    CWnd* wnd = t_pendingWindow;
    t_pendingWindow = nullptr;  // only the first window of this creation: not its children
    wnd->AttachProc(reinterpret_cast<HWND>(wParam));
    // Done: a modal dialog's loop and the windows it creates run without the hook.
    HHOOK hook = t_creationHook;
    t_creationHook = nullptr;
    LRESULT result = ::CallNextHookEx(hook, code, wParam, lParam);
    ::UnhookWindowsHookEx(hook);
    return result;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CWnd::BeginAttach(CWnd* wnd) {
  t_pendingWindow = wnd;
  t_creationHook = ::SetWindowsHookExW(WH_CBT, &CWnd::CreationHook, nullptr, ::GetCurrentThreadId());
}

bool CWnd::EndAttach() {
  if (t_creationHook) ::UnhookWindowsHookEx(t_creationHook);
  t_creationHook = nullptr;
  // The hook nulls the pending pointer when it attaches, so null here means that a window got as
  // far as being attached, even if its creation failed later.
  bool attached = t_pendingWindow == nullptr;
  t_pendingWindow = nullptr;
  return attached;
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, HWND parent, UINT idOrMenu, void* param) {
  BeginAttach(this);
  HWND hWnd = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(idOrMenu)), AppInstance(), param);
  EndAttach();
  if (!hWnd) {
    m_hWnd = nullptr;  // WM_NCDESTROY of a failed creation has detached the object already
    return false;
  }
  return true;
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hWnd);
  if (!wnd) return ::DefWindowProcW(hWnd, msg, wParam, lParam);
  LRESULT result = wnd->OnMessage(msg, wParam, lParam);
  // The link is undone before PostNcDestroy because that call may delete the object; after it only
  // the local result is used.
  if (msg == WM_NCDESTROY) {
    wnd->DetachProc();
    wnd->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(msg, wParam, lParam); }

LRESULT CWnd::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_prevProc) return ::CallWindowProcW(m_prevProc, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

CString CWnd::GetWindowText() const {
  int length = ::GetWindowTextLengthW(m_hWnd);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  return FromW(text.data());
}

void CWnd::ModifyStyle(DWORD remove, DWORD add) {
  LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
}

const wchar_t* CWnd::RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor,
                                         HBRUSH background, HICON icon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // A class that is already registered is reused as it stands, so the style, cursor, background
  // and icon of the first registration stay in force.
  if (::GetClassInfoExW(AppInstance(), name, &existing)) return name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AppInstance();
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.lpszClassName = name;
  return ::RegisterClassExW(&wc) ? name : nullptr;
}

void CWnd::CenterWindow(HWND over) {
  if (!over) over = ::GetWindow(m_hWnd, GW_OWNER);
  // A hidden or minimised window is not used for centring; the work area of the monitor nearest
  // this window takes its place.
  if (over && (!::IsWindowVisible(over) || ::IsIconic(over))) over = nullptr;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(over ? over : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT area = monitor.rcWork;
  RECT centre = area;
  if (over) ::GetWindowRect(over, &centre);
  RECT mine;
  GetWindowRect(&mine);
  const int width = mine.right - mine.left, height = mine.bottom - mine.top;
  // The low edge is checked last, so a window too large for the area keeps its top left corner
  // inside. In an area of 0..1000, size 400 around middle 900 starts at 700 and is moved back to
  // 600; size 1200 around 500 goes from -100 to -200 and ends at 0.
  auto place = [](int middle, int size, int low, int high) {
    int start = middle - size / 2;
    if (start + size > high) start = high - size;
    return start < low ? low : start;
  };
  const int x = place((centre.left + centre.right) / 2, width, area.left, area.right);
  const int y = place((centre.top + centre.bottom) / 2, height, area.top, area.bottom);
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
