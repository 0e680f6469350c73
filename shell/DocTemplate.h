// CTovanelDocTemplate: the program's single-document template (resource id 128). It joins the document
// class, the frame class and the class of the first view, and makes the one document and the main frame
// when the command line names no file, or a file that can be opened (its content is not read).
#pragma once

#include "framework/String.h"
#include "framework/win/RuntimeClass.h"

class CTovanelDoc;
class CMainFrame;

class CTovanelDocTemplate {
 public:
  CTovanelDocTemplate(unsigned resourceId, const CRuntimeClass* firstViewClass)
      : m_resourceId(resourceId), m_firstViewClass(firstViewClass) {}

  // The document and the frame with all views, not shown yet. fileName empty: a new document; else the
  // file must be readable (a message tells when it is not). Null on failure; nothing is then left.
  CMainFrame* OpenDocumentFile(const CString& fileName);
  CTovanelDoc* Document() const { return m_doc; }

 private:
  unsigned m_resourceId;
  const CRuntimeClass* m_firstViewClass;
  CTovanelDoc* m_doc = nullptr;  // created once, lives until the process ends
};

// The file named on the command line (the first argument), or empty.
CString CommandLineFileName(const wchar_t* commandLine);
