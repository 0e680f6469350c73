// CWnd: a window handle and the object that receives the window's messages.
//
// Every window this program creates itself goes through CWnd::CreateEx (or CDialog/CFormView), which
// attaches the object before the window's first message, so WM_CREATE reaches OnMessage. A control made
// by a dialog template is attached afterwards with SubclassDlgItem. Dispatch is one virtual OnMessage per
// class: a switch over the messages the class handles, everything else to the base class and finally to
// Default(), the window's own procedure.
#pragma once

#include <windows.h>

#include "framework/win/WinText.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Creates a window of any class (a system control or one registered with RegisterWindowClass). The
  // object receives every message from the first on. False when the window was not created.
  bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                const RECT& rect, HWND parent, UINT idOrMenu, void* param = nullptr);
  // Takes over the messages of an existing window (a control of a dialog template).
  bool SubclassWindow(HWND hWnd);
  bool SubclassDlgItem(UINT id, HWND parent) { return SubclassWindow(::GetDlgItem(parent, id)); }
  // Wraps a handle without taking over its messages.
  void Attach(HWND hWnd) { m_hWnd = hWnd; }
  HWND Detach();
  // The object attached to hWnd by CreateEx or SubclassWindow, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

  // --- One-line calls on the window ---
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
  BOOL MoveWindow(const RECT& r, BOOL repaint = TRUE) { return MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, repaint); }
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) { return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags); }
  void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
  void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
  CString GetWindowText() const;
  // Moves the window, keeping its size, so that its centre is the centre of `over` (null: the window's
  // owner; no visible owner: the work area), inside the work area of that monitor.
  void CenterWindow(HWND over = nullptr);
  LONG_PTR GetStyle() const { return ::GetWindowLongPtrW(m_hWnd, GWL_STYLE); }
  void ModifyStyle(DWORD remove, DWORD add);
  BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(UINT flags) { return ::RedrawWindow(m_hWnd, nullptr, nullptr, flags); }
  // WM_SETREDRAW: while off, changes are not drawn.
  void SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }
  BOOL EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
  BOOL DestroyWindow() { return ::DestroyWindow(m_hWnd); }
  LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
  BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageW(m_hWnd, msg, w, l); }

 protected:
  // The class's handling of one message; the base passes everything to Default().
  virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's own procedure (the control's, the dialog manager's or DefWindowProc).
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
  // Called after the window's last message (WM_NCDESTROY), when m_hWnd is already null. Objects that
  // the framework creates by class delete themselves here.
  virtual void PostNcDestroy() {}

  // Registers a window class whose procedure is DefWindowProc (CreateEx routes its messages here).
  static const wchar_t* RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor,
                                            HBRUSH background, HICON icon = nullptr);
  // Dialog windows: CreateEx's attaching for a dialog that the dialog manager creates.
  static void BeginAttach(CWnd* wnd);
  static bool EndAttach();

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
  void AttachProc(HWND hWnd);
  void DetachProc();

  WNDPROC m_prevProc = nullptr;  // the window's procedure before this object took over
};

// The module handle of the program (the resources live there).
HINSTANCE AppInstance();
