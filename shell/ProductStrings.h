// The product strings every window and message box uses, filled once at start-up.
#pragma once

extern wchar_t g_WindowTitle[260];      // " Velrano for Sql Server": main window, open and saving dialogs
extern wchar_t g_ProductName[260];      // "Velrano for Sql Server": caption of the program's message boxes
extern wchar_t g_RegistryKeyName[260];  // "VLSQL": key under HKEY_CLASSES_ROOT of the installation folder

void InitProductStrings();
