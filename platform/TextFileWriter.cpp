#include "platform/TextFileWriter.h"

bool EndsWithPathSeparator(const CString& path) {
  if (path.IsEmpty()) return false;
  char16_t last = path[path.GetLength() - 1];
#ifdef _WIN32
  return last == u'\\' || last == u'/';
#else
  return last == u'/';
#endif
}

CString JoinPath(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  if (EndsWithPathSeparator(folder)) return folder + name;
  return folder + kPathSeparator + name;
}
