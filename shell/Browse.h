// CBrowse: the open-database dialog (template 130). Select asks for an .mdf file and shows its path;
// Start opens that file exclusively into g_MdfFile and ends the dialog with OK, the caller's signal to
// start an analysis; a file that cannot be opened leaves g_MdfFile as it was. Cancel ends it with no
// path chosen. Runs at start-up and for every Open command.
#pragma once

#include "framework/String.h"
#include "framework/win/Button.h"
#include "framework/win/Dialog.h"
#include "framework/win/Static.h"
#include "shell/TransparentStatic.h"

class CBrowse : public CDialog {
 public:
  explicit CBrowse(HWND parent = nullptr);
  ~CBrowse() override;

  CStatic m_picture;
  CTransparentStatic m_pathLabel;  // the chosen path as chosen (its letter case kept)
  CButton m_selectButton;
  CButton m_startButton;

  // Select's outcome: remembers path in g_MdfPath, shows it in the label, upper-cases g_MdfPath and
  // enables Start with the focus on it.
  void OnFileChosen(const CString& path);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange() override;
  // The dialog has no OK button; Enter reaches Start through the default button only.
  void OnOK() override {}
  void OnCancel() override { OnBnClickedCancel(); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  void OnBnClickedSelectFile();
  void OnBnClickedStart();
  void OnBnClickedCancel();

 private:
  HICON m_icon = nullptr;  // the program icon, the dialog's big icon
  HBITMAP m_extendedPicture = nullptr;  // the picture grown to the client's size, when it was smaller
};

// Asks the user for an .mdf file with the system's file-open dialog owned by owner; true with the full
// path in *path on OK. Replaceable so that tests choose a file without the system dialog; null restores
// the system dialog.
using MdfFileChooser = bool (*)(HWND owner, CString* path);
void SetMdfFileChooser(MdfFileChooser chooser);

// The WM_COPYDATA tag under which a test driver hands the dialog a path as if chosen with Select. The
// dialog takes it only when the program was started with TOVANEL_TEST_AUTOMATION=1 in its environment.
enum : ULONG_PTR { kChooseMdfCopyDataTag = 0x544F5631 };
