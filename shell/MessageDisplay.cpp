/*
 * Ties the form to its dialog template and, during data exchange, attaches m_picture to the
 * template's picture control.
 */
#include "shell/MessageDisplay.h"

#include "framework/win/Dialog.h"
#include "res/resource.h"

const CRuntimeClass MessageDisplay::classMessageDisplay = MakeRuntimeClass<MessageDisplay>(L"MessageDisplay");

MessageDisplay::MessageDisplay() : CFormView(IDD_MESSAGE_DISPLAY) {}

void MessageDisplay::DoDataExchange() { BindControl(m_hWnd, IDC_MESSAGE_PICTURE, m_picture); }
