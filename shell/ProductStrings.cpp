/*
 * Fills the global title, product name and registry key buffers, which stay empty until
 * InitProductStrings runs.
 */
#include "shell/ProductStrings.h"

#include <cwchar>

wchar_t g_WindowTitle[260];
wchar_t g_ProductName[260];
wchar_t g_RegistryKeyName[260];

void InitProductStrings() {
  std::wcscpy(g_WindowTitle, L" Velrano for Sql Server");
  std::wcscpy(g_ProductName, L"Velrano for Sql Server");
  std::wcscpy(g_RegistryKeyName, L"VLSQL");
}
