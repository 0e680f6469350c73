// Creation by class: a view or document class is named by a CRuntimeClass, and the frame or splitter
// that holds it makes a new object of that class when it creates the pane.
#pragma once

class CWnd;

struct CRuntimeClass {
  const wchar_t* m_lpszClassName;
  CWnd* (*m_pfnCreateObject)();  // null for classes that are not created by class
  CWnd* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

// The run-time class of T, for a T with a public default constructor.
template <class T>
CRuntimeClass MakeRuntimeClass(const wchar_t* name) {
  return CRuntimeClass{name, []() -> CWnd* { return new T; }};
}
