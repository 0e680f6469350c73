// CDocument: the object the views of a window share. The program has one document and it holds no
// content of its own; views record themselves in it when they are created.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/win/RuntimeClass.h"

class CView;

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // The new-document notification; TRUE lets the document be used.
  virtual BOOL OnNewDocument() { return TRUE; }

  void AddView(CView* view) { m_views.push_back(view); }
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return m_views; }

 private:
  std::vector<CView*> m_views;  // not owned: views belong to their windows
};

// What a frame hands to the views it creates: their document and the class of the first view.
struct CCreateContext {
  CDocument* m_pCurrentDoc = nullptr;
  const CRuntimeClass* m_pNewViewClass = nullptr;
};
