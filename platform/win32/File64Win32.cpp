#include <windows.h>

#include "platform/File64.h"

CFile64 g_MdfFile;

static HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

CFile64::~CFile64() {
  if (m_closeOnDelete && m_hFile != -1) ::CloseHandle(AsHandle(m_hFile));
  m_hFile = -1;
  m_closeOnDelete = false;
}

bool CFile64::Open(const CString& path) {
  HANDLE h = ::CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ, 0 /* no sharing */,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Only a file on a disk is taken: a pipe or a device (CON, NUL, COM1) has no pages to read.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return false;
  }
  m_hFile = reinterpret_cast<intptr_t>(h);
  m_closeOnDelete = true;
  m_fileName = path;
  return true;
}

void CFile64::Close() {
  DWORD error = 0;
  if (m_hFile != -1 && !::CloseHandle(AsHandle(m_hFile))) error = ::GetLastError();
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
  if (to.QuadPart < 0) throw CFileException(ERROR_NEGATIVE_SEEK);
  if (!::SetFilePointerEx(AsHandle(m_hFile), to, nullptr, FILE_BEGIN))
    throw CFileException(static_cast<long>(::GetLastError()));
}

uint32_t CFile64::Read(void* buffer, uint32_t count) const {
  if (m_hFile == -1) throw CFileException(ERROR_INVALID_HANDLE);
  DWORD done = 0;
  if (!::ReadFile(AsHandle(m_hFile), buffer, count, &done, nullptr))
    throw CFileException(static_cast<long>(::GetLastError()));
  return done;
}
