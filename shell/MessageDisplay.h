// MessageDisplay: the picture pane, the right pane's content at start-up and whenever no list is shown.
// A form on dialog 105 whose one control, the picture 1015, shows bitmap 136 from the top-left corner.
#pragma once

#include "framework/win/FormView.h"
#include "framework/win/Static.h"

class MessageDisplay : public CFormView {
 public:
  MessageDisplay();
  static const CRuntimeClass classMessageDisplay;

  CStatic m_picture;

 protected:
  void DoDataExchange() override;
};
