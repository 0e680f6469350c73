// CView: a child window that shows part of a document. Views are made by class (CRuntimeClass) inside a
// frame or splitter pane; they belong to their window and delete themselves when it is destroyed.
#pragma once

#include "framework/win/Document.h"
#include "framework/win/RuntimeClass.h"
#include "framework/win/Wnd.h"

class CView : public CWnd {
 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // Creates the view's window as a child of parent with the given control id and rectangle. The
  // document of the context is set (and the view recorded in it) before the first message, so that a
  // WM_CREATE handler can use GetDocument(). False when the window was not created.
  virtual bool CreateView(HWND parent, UINT id, const RECT& rect, CCreateContext* context);

  // Called once after the whole frame exists (CFrameWnd::InitialUpdateFrame).
  virtual void OnInitialUpdate() {}

 protected:
  // The window class and style of the view's window (a plain child by default).
  virtual bool CreateViewWindow(HWND parent, UINT id, const RECT& rect);
  // A view made by class belongs to its window; one whose creation failed is deleted by its creator.
  void PostNcDestroy() override {
    if (m_ownedByWindow) delete this;
  }

 private:
  CDocument* m_pDocument = nullptr;  // not owned
  bool m_ownedByWindow = false;
};
