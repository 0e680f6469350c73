/*
 * Links a view to its document and its window: CreateView records the view in the document, then
 * lets the virtual CreateViewWindow make the window, and the destructor takes the view out of the
 * document again.
 */
#include "framework/win/View.h"

#include <algorithm>

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

bool CView::CreateView(HWND parent, UINT id, const RECT& rect, CCreateContext* context) {
  if (context && context->m_pCurrentDoc) {
    m_pDocument = context->m_pCurrentDoc;
    m_pDocument->AddView(this);
  }
  if (CreateViewWindow(parent, id, rect)) {
    // Set only on success, so PostNcDestroy after a failed creation leaves the object for its
    // creator to delete.
    m_ownedByWindow = true;
    return true;
  }
  if (m_pDocument) m_pDocument->RemoveView(this);
  m_pDocument = nullptr;
  return false;
}

bool CView::CreateViewWindow(HWND parent, UINT id, const RECT& rect) {
  const wchar_t* cls = RegisterWindowClass(L"TovanelView", CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return CreateEx(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, parent, id);
}
