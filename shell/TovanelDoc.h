// CTovanelDoc: the program's one document. It holds no content; the workers reach the three views
// through it. Each view records itself here when its window is created.
#pragma once

#include "framework/win/Document.h"

class CTovanelView;
class CLeftView;
class CMdf_RepairView;

class CTovanelDoc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }

  CTovanelView* m_pListView = nullptr;    // the list pane
  CLeftView* m_pLeftView = nullptr;       // the object tree
  CMdf_RepairView* m_pMdfView = nullptr;  // the reader view (never shown)
};
