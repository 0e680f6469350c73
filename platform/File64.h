// CFile64: the data file, opened read-only and exclusively, read by 64-bit positions. A failed
// positioning, read, size query or close raises CFileException with the operating system's error code.
// The file is never written.
#pragma once

#include <cstdint>

#include "framework/String.h"

class CFileException {
 public:
  explicit CFileException(long osError) : m_lOsError(osError) {}
  long m_lOsError;  // errno on POSIX, GetLastError() on Windows
};

// Why the data file could not be opened, from the system's error.
struct FileOpenError {
  enum Kind { kNone, kMissing, kFolder, kNoPermission, kHeldByAnother, kNotAFile, kOther };
  Kind kind = kNone;
  long osError = 0;  // errno on POSIX, GetLastError() on Windows; 0 where the file opened but was refused
};
// The reason as a clause: "it does not exist", "it is a folder", "permission to read it is denied",
// "another program holds it", "it is a device or a pipe, not a file", "system error N".
CString FileOpenErrorReason(const FileOpenError& error);

class CFile64 {
 public:
  CFile64() = default;
  ~CFile64();
  CFile64(const CFile64&) = delete;
  CFile64& operator=(const CFile64&) = delete;

  // Opens an existing regular file for reading with no sharing, without waiting on a FIFO or device. False
  // on any failure and for what is not a regular file; the object is then unchanged and error (when
  // given) says why.
  bool Open(const CString& path, FileOpenError* error = nullptr);
  // Closes the file if open; the object is reset in any case. Raises when closing the handle failed.
  void Close();
  bool IsOpen() const;
  // Takes the open file of other, which is left closed; this object must be closed.
  void TakeOver(CFile64& other) {
    m_hFile = other.m_hFile;
    m_closeOnDelete = other.m_closeOnDelete;
    m_fileName = other.m_fileName;
    other.m_hFile = -1;
    other.m_closeOnDelete = false;
    other.m_fileName.Empty();
  }
  uint64_t GetLength() const;
  void Seek(uint64_t position) const;
  // Reads up to count bytes at the current position; returns how many were read (fewer at the end).
  uint32_t Read(void* buffer, uint32_t count) const;
  // Seek and Read in one call; the position stays after the bytes read.
  uint32_t ReadAt(uint64_t position, void* buffer, uint32_t count) const {
    Seek(position);
    return Read(buffer, count);
  }
  const CString& GetFileName() const { return m_fileName; }

  intptr_t m_hFile = -1;          // OS handle or descriptor; -1 when no file is open
  bool m_closeOnDelete = false;   // set after a successful open
  CString m_fileName;             // the path as opened
};

// The one data file of the process.
extern CFile64 g_MdfFile;
