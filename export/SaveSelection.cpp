/*
 * Settles what a saving covers and where it goes, leaving the answers in globals that the writers
 * read.
 */
#include "export/SaveSelection.h"

#include "export/FileNameForm.h"
#include "platform/TextFileWriter.h"

int g_SaveAll = 0;
CList<_CheckeTable> g_CheckedObjects;
CString g_SavePath;
int g_SavePathChosen = 0;

int CollectCheckedObjects(bool rootChecked, bool tablesFolderChecked, bool programmabilityChecked,
                          const std::vector<TreeItemCheck>& items) {
  // Emptied before the early return, so a whole-database saving keeps no captions from an earlier
  // choice.
  g_CheckedObjects.RemoveAll();
  if (rootChecked || (tablesFolderChecked && programmabilityChecked)) return 1;
  for (const TreeItemCheck& item : items)
    if (item.checked && !item.isRootOrTablesFolder) g_CheckedObjects.AddTail(_CheckeTable{item.caption});
  return 2;
}

CString TableNameOfCaption(const CString& caption) {
  // The last "(" is taken because a name may hold one itself: "a(b)(12)" gives "a(b)".
  long open = caption.ReverseFind(u'(');
  if (open < 0) return CString();
  return caption.Left(static_cast<size_t>(open));
}

namespace {
// 2024 gives "24" and 7 gives "07"; the second remainder keeps a negative number within 0 to 99.
CString TwoDigits(int n) { return CString::Format("%02d", ((n % 100) + 100) % 100); }
}  // namespace

CString MakeOutputFolderName(const CString& dbName, const LocalDateTime& when) {
  return CString("VLRecovered_") + DatabaseFolderNameForm(dbName) + ".mdf" + "_" + TwoDigits(when.hour) + "." +
         TwoDigits(when.minute) + "." + TwoDigits(when.second) + "_" + TwoDigits(when.month) + "-" +
         TwoDigits(when.day) + "-" + TwoDigits(when.year);
}

bool PrepareOutputFolder(const CString& chosenFolder, const CString& folderName) {
  if (!PathExists(chosenFolder)) return false;
  g_SavePath = JoinPath(chosenFolder, folderName);
  MakeFolder(g_SavePath);
  // AppendLineToFile joins g_SavePath and a file name directly, so the separator has to be there.
  g_SavePath += kPathSeparator;
  g_SavePathChosen = 1;
  return true;
}
