/*
 * Shows the about content as a form view. DoDataExchange attaches the member objects to the
 * controls of the form, and OnMessage then answers the colour requests and passes owner-draw
 * requests on, leaving the rest to CFormView.
 */
#include "shell/AboutUs.h"

#include "framework/win/Dialog.h"
#include "res/resource.h"
#include "shell/SkinReflection.h"

const CRuntimeClass CAboutUs::classCAboutUs = MakeRuntimeClass<CAboutUs>(L"CAboutUs");

CAboutUs::CAboutUs() : CFormView(IDD_ABOUT_US_FORM) {}

// The ids must exist in form 106, the template given to the constructor.
void CAboutUs::DoDataExchange() {
  BindControl(m_hWnd, IDC_ABOUT_PICTURE, m_picture);
  BindControl(m_hWnd, IDC_ABOUT_WEBSITE_LABEL, m_websiteLabel);
  BindControl(m_hWnd, IDC_ABOUT_SALES_LABEL, m_salesLabel);
  BindControl(m_hWnd, IDC_ABOUT_SUPPORT_LABEL, m_supportLabel);
  m_website1.Bind(m_hWnd, IDC_ABOUT_WEBSITE1);
  m_website2.Bind(m_hWnd, IDC_ABOUT_WEBSITE2);
  m_sales.Bind(m_hWnd, IDC_ABOUT_SALES);
  m_support.Bind(m_hWnd, IDC_ABOUT_SUPPORT);
}

LRESULT CAboutUs::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      // Every control of the pane, and the pane itself, on the stock white brush.
      return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    case WM_DRAWITEM: {
      LRESULT reflected = 0;
      // A handled draw request ends here with the reflected result; an unhandled one falls through
      // to CFormView.
      if (ReflectSkinMessage(msg, wParam, lParam, &reflected)) return reflected;
      break;
    }
  }
  return CFormView::OnMessage(msg, wParam, lParam);
}
