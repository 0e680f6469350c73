/*
 * Opens a disk file for reading with sharing refused, and reads from it by position. The handle is
 * kept as an integer in m_hFile, where -1 means closed, the same value as INVALID_HANDLE_VALUE.
 * Open stores it only after the file has passed the checks; Seek then moves the handle's file
 * pointer and Read advances it. Open reports failure through its result and FileOpenError, while
 * later failures throw CFileException with the system error code.
 */
#include <windows.h>

#include "platform/File64.h"

CFile64 g_MdfFile;

static HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

CFile64::~CFile64() {
  if (m_closeOnDelete && m_hFile != -1) ::CloseHandle(AsHandle(m_hFile));
  m_hFile = -1;
  m_closeOnDelete = false;
}

namespace {
// A path whose attributes cannot be read counts as no folder, so KindOfError then reports a denied
// access as missing permission.
bool IsFolder(const CString& path) {
  DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileOpenError::Kind KindOfError(DWORD error, const CString& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_BAD_NETPATH: case ERROR_INVALID_DRIVE:
      return FileOpenError::kMissing;
    case ERROR_ACCESS_DENIED:
      // A folder opened as a file is refused with the same error as a file one may not read.
      return IsFolder(path) ? FileOpenError::kFolder : FileOpenError::kNoPermission;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION:
      return FileOpenError::kHeldByAnother;
    default:
      return FileOpenError::kOther;
  }
}

// Closes the handle if there is one, so that a refused file does not stay locked against other
// programs.
bool Refuse(HANDLE h, FileOpenError* error, FileOpenError::Kind kind, DWORD osError) {
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  if (error) *error = FileOpenError{kind, static_cast<long>(osError)};
  return false;
}
}  // namespace

bool CFile64::Open(const CString& path, FileOpenError* error) {
  // Share mode 0 works both ways: the open fails with a sharing violation while another handle to
  // the file conflicts with it, and later opens by others fail until this handle is closed.
  HANDLE h = ::CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ, 0 /* no sharing */,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Taken at once, because KindOfError may call IsFolder, whose system call can replace the last
    // error.
    DWORD code = ::GetLastError();
    return Refuse(h, error, KindOfError(code, path), code);
  }
  // Only a file on a disk is taken: a pipe or a device (CON, NUL, COM1) has no pages to read.
  if (::GetFileType(h) != FILE_TYPE_DISK) return Refuse(h, error, FileOpenError::kNotAFile, 0);
  if (IsFolder(path)) return Refuse(h, error, FileOpenError::kFolder, 0);
  m_hFile = reinterpret_cast<intptr_t>(h);
  m_closeOnDelete = true;
  m_fileName = path;
  return true;
}

void CFile64::Close() {
  DWORD error = 0;
  if (m_hFile != -1 && !::CloseHandle(AsHandle(m_hFile))) error = ::GetLastError();
  // Reset even when CloseHandle failed, so that the destructor does not close the same handle
  // again.
  m_hFile = -1;
  m_closeOnDelete = false;
  m_fileName.Empty();
  if (error != 0) throw CFileException(static_cast<long>(error));
}

bool CFile64::IsOpen() const { return m_hFile != -1; }

uint64_t CFile64::GetLength() const {
  LARGE_INTEGER size;
  if (m_hFile == -1) throw CFileException(ERROR_INVALID_HANDLE);
  if (!::GetFileSizeEx(AsHandle(m_hFile), &size)) throw CFileException(static_cast<long>(::GetLastError()));
  return static_cast<uint64_t>(size.QuadPart);
}

void CFile64::Seek(uint64_t position) const {
  if (m_hFile == -1) throw CFileException(ERROR_INVALID_HANDLE);
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  // A position of 2^63 or more turns negative in the signed field and is refused here.
  if (to.QuadPart < 0) throw CFileException(ERROR_NEGATIVE_SEEK);
  if (!::SetFilePointerEx(AsHandle(m_hFile), to, nullptr, FILE_BEGIN))
    throw CFileException(static_cast<long>(::GetLastError()));
}

uint32_t CFile64::Read(void* buffer, uint32_t count) const {
  if (m_hFile == -1) throw CFileException(ERROR_INVALID_HANDLE);
  DWORD done = 0;
  // For a disk file a read past the end succeeds with fewer bytes, so done may be less than count,
  // and is 0 at the end.
  if (!::ReadFile(AsHandle(m_hFile), buffer, count, &done, nullptr))
    throw CFileException(static_cast<long>(::GetLastError()));
  return done;
}
