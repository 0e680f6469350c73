#include "shell/Browse.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "framework/win/DialogFit.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "shell/SkinReflection.h"

namespace {
bool SystemFileChooser(HWND owner, CString* path) {
  std::vector<wchar_t> name(2562, L'\0');
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = L"MSSQL Files\0*.mdf\0\0";
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrTitle = L" Open Microsoft SQL files(*.mdf)";
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!::GetOpenFileNameW(&ofn)) return false;
  *path = FromW(name.data());
  return true;
}

MdfFileChooser g_chooser = &SystemFileChooser;

bool AutomationAllowed() {
  wchar_t value[8] = L"";
  DWORD length = ::GetEnvironmentVariableW(L"TOVANEL_TEST_AUTOMATION", value, 8);
  return length > 0 && length < 8 && lstrcmpW(value, L"1") == 0;
}

// Upper-cases with the system's own case table, so that letters beyond ASCII follow the file system.
CString UpperCased(const CString& text) {
  std::vector<wchar_t> buffer(W(text), W(text) + text.GetLength() + 1);
  if (!buffer.empty()) ::CharUpperBuffW(buffer.data(), static_cast<DWORD>(text.GetLength()));
  return FromW(buffer.data());
}

// What Start says when the chosen file cannot be opened, by the system's reason.
CString OpenRefusalText(const FileOpenError& error) {
  switch (error.kind) {
    case FileOpenError::kHeldByAnother: return CString("The selected file is already being used by another process.");
    case FileOpenError::kMissing: return CString("No such file exists.");
    default: return CString("The selected file cannot be opened: ") + FileOpenErrorReason(error) + ".";
  }
}

int BrowseMessage(HWND owner, const wchar_t* text, UINT type) {
  return ::MessageBoxW(owner, text, g_WindowTitle, type);
}

void CloseOpenFile() {
  if (!g_MdfFile.IsOpen()) return;
  try {
    g_MdfFile.Close();
  } catch (const CFileException&) {
    // The handle is given up whatever closing reported; the new file is opened all the same.
  }
}
}  // namespace

void SetMdfFileChooser(MdfFileChooser chooser) { g_chooser = chooser ? chooser : &SystemFileChooser; }

CBrowse::CBrowse(HWND parent) : CDialog(IDD_BROWSE, parent) {
  m_icon = ::LoadIconW(AppInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CBrowse::DoDataExchange() {
  BindControl(m_hWnd, IDC_BROWSE_PICTURE, m_picture);
  BindControl(m_hWnd, IDC_FILE_PATH, m_pathLabel);
  BindControl(m_hWnd, IDC_SELECT_FILE, m_selectButton);
  BindControl(m_hWnd, IDC_START, m_startButton);
}

CBrowse::~CBrowse() {
  if (m_extendedPicture) ::DeleteObject(m_extendedPicture);
}

BOOL CBrowse::OnInitDialog() {
  CDialog::OnInitDialog();
  // The banner and the bottom band reach the right edge whatever the font makes of the dialog's size.
  m_extendedPicture = ExtendPictureToClient(m_hWnd, m_picture.m_hWnd);
  for (int id : {IDC_SELECT_FILE, IDC_START, IDCANCEL}) WidenToText(GetDlgItem(id));
  m_startButton.EnableWindow(FALSE);
  CenterWindow();  // over the main window, not at its top-left corner
  SetWindowText(g_WindowTitle);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
  return TRUE;
}

void CBrowse::OnBnClickedSelectFile() {
  CString path;
  if (!g_chooser(m_hWnd, &path)) return;
  OnFileChosen(path);
}

void CBrowse::OnFileChosen(const CString& path) {
  g_MdfPath = path;
  // Hidden while its text changes, so that the transparent label repaints over the picture.
  m_pathLabel.ShowWindow(SW_HIDE);
  m_pathLabel.SetWindowText(W(path));
  m_pathLabel.ShowWindow(SW_SHOW);
  g_MdfPath = UpperCased(g_MdfPath);
  m_startButton.EnableWindow(TRUE);
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_startButton.m_hWnd), TRUE);
}

void CBrowse::OnBnClickedStart() {
  g_AnalysisRunning = 1;
  // The file open now, and with it the tree shown, stays usable until the chosen one has opened. Only
  // that same file, which this process holds without sharing, is closed first to be opened again.
  if (g_MdfFile.IsOpen() && g_MdfFile.GetFileName() == g_MdfPath) CloseOpenFile();
  CFile64 chosen;
  FileOpenError error;
  if (!chosen.Open(g_MdfPath, &error)) {
    BrowseMessage(m_hWnd, W(OpenRefusalText(error)), MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    m_startButton.EnableWindow(FALSE);
    m_pathLabel.SetWindowText(L"");
    return;
  }
  if (::GetFileAttributesW(W(g_MdfPath)) == INVALID_FILE_ATTRIBUTES) {
    BrowseMessage(m_hWnd, L"No such file exists.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CloseOpenFile();
  g_MdfFile.TakeOver(chosen);
  EndDialog(IDOK);
}

void CBrowse::OnBnClickedCancel() {
  g_MdfPath = CString();
  EndDialog(IDCANCEL);
}

LRESULT CBrowse::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT reflected = 0;
  if (ReflectSkinMessage(msg, wParam, lParam, &reflected)) return reflected;
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;
      switch (LOWORD(wParam)) {
        case IDC_SELECT_FILE: OnBnClickedSelectFile(); return 0;
        case IDC_START: OnBnClickedStart(); return 0;
      }
      break;
    case WM_COPYDATA: {
      auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->dwData != kChooseMdfCopyDataTag || !AutomationAllowed()) return FALSE;
      size_t units = data->cbData / sizeof(wchar_t);
      if (units == 0 || units > 2562 || !data->lpData) return FALSE;
      std::wstring path(static_cast<const wchar_t*>(data->lpData), units);
      path.resize(wcsnlen(path.c_str(), units));
      if (path.empty()) return FALSE;
      OnFileChosen(FromW(path.c_str()));
      return TRUE;
    }
  }
  return CDialog::OnMessage(msg, wParam, lParam);
}
