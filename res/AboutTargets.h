// The maker's addresses offered by the About dialog and the about pane. Narrow literals, so that the
// resource compiler can use them as captions; C++ code widens them with TOVANEL_WIDEN.
#pragma once

#define ABOUT_NOTICE_TEXT   "Velrano for Sql Server, made by Velrano."
#define ABOUT_WEBSITE1_TEXT "https://www.velrano.example/"
#define ABOUT_WEBSITE2_TEXT "https://support.velrano.example/"
#define ABOUT_SALES_TEXT    "sales@velrano.example"
#define ABOUT_SUPPORT_TEXT  "support@velrano.example"

#define TOVANEL_WIDEN_(text) L##text
#define TOVANEL_WIDEN(text) TOVANEL_WIDEN_(text)
