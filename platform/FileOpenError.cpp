/*
 * Turns an open error into a short clause, with fixed text for the recognised kinds; kNone and
 * kOther leave the switch and give the number, so a default FileOpenError reads "system error 0".
 */
#include "platform/File64.h"

CString FileOpenErrorReason(const FileOpenError& error) {
  switch (error.kind) {
    case FileOpenError::kMissing: return CString("it does not exist");
    case FileOpenError::kFolder: return CString("it is a folder");
    case FileOpenError::kNoPermission: return CString("permission to read it is denied");
    case FileOpenError::kHeldByAnother: return CString("another program holds it");
    case FileOpenError::kNotAFile: return CString("it is a device or a pipe, not a file");
    case FileOpenError::kNone:
    case FileOpenError::kOther: break;
  }
  return CString::Format("system error %ld", error.osError);
}
