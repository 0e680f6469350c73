/*
 * Turns an optional file name into a document joined to a new main frame, testing the file first
 * so that an unreadable one ends the call before any window exists.
 */
#include "shell/DocTemplate.h"

#include <windows.h>

#include <shellapi.h>

#include "framework/win/MessageBox.h"
#include "shell/MainFrame.h"
#include "shell/TovanelDoc.h"

CMainFrame* CTovanelDocTemplate::OpenDocumentFile(const CString& fileName) {
  if (!fileName.IsEmpty()) {
    // The document holds no content: opening only proves that the file can be read.
    HANDLE file = ::CreateFileW(W(fileName), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      ShowMessageBox(fileName + "\r\nThis file could not be opened.", MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
    ::CloseHandle(file);
  }
  // A later failure returns null but keeps this document, and the next call reuses it.
  if (!m_doc) m_doc = new CTovanelDoc;
  if (!m_doc->OnNewDocument()) return nullptr;
  CCreateContext context;
  context.m_pCurrentDoc = m_doc;
  context.m_pNewViewClass = m_firstViewClass;
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(m_resourceId, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &context)) {
    delete frame;  // a frame whose window was never made still belongs to us
    return nullptr;
  }
  // The frame's ActiveDoc falls back on this pointer, and its start timer hands it to the analysis
  // worker.
  frame->m_pDoc = m_doc;
  frame->InitialUpdateFrame();
  return frame;
}

CString CommandLineFileName(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(commandLine, &count);
  if (!args) return CString();
  // Copied before the block holding the arguments is freed; "prog a.mdf b.mdf" has count 3 and
  // gives a.mdf.
  CString name = count > 1 ? FromW(args[1]) : CString();
  ::LocalFree(args);
  return name;
}
