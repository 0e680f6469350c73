// CDialog: a modal dialog made from a dialog template. The object receives the dialog window's messages
// from its creation on; OnInitDialog binds the controls (DoDataExchange) before the dialog shows.
#pragma once

#include "framework/win/Wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_templateId(templateId), m_parent(parent ? parent->m_hWnd : nullptr) {}
  explicit CDialog(UINT templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

  // Runs the dialog until EndDialog; returns its result, or -1 when the dialog could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }
  UINT TemplateId() const { return m_templateId; }

 protected:
  // WM_INITDIALOG: binds the controls; TRUE lets the dialog manager set the focus.
  virtual BOOL OnInitDialog();
  // Binds the template's controls to member wrappers (BindControl per control).
  virtual void DoDataExchange() {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_templateId;
  HWND m_parent;  // owner while the dialog runs; may be null
};

// Makes the control id of parent the window of control, which then receives its messages. Binding a
// control that is already bound, or an id the template lacks, does nothing.
bool BindControl(HWND parent, int id, CWnd& control);

// The dialog procedure of every dialog and form view: the dialog window's messages reach their CWnd
// through its window procedure first, so the dialog manager asks this one only for the defaults.
INT_PTR CALLBACK DefaultDialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
