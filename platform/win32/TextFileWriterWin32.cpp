/*
 * Creates folders and writes files through Win32 handles, reporting failure as false. Data passes
 * through WriteAll, which takes its allowance from TakeOutputRoom and writes in pieces.
 * WriteNewFile and AppendToFile close their handle before returning, while CAppendFile holds one
 * from Open to Close, shutting other programs out of the file meanwhile. Appending relies on an
 * explicit move to the end before writing.
 */
#include <windows.h>

#include "platform/TextFileWriter.h"

namespace {
LPCWSTR Wide(const CString& path) { return reinterpret_cast<LPCWSTR>(path.c_str()); }

bool WriteAll(HANDLE h, const char* data, size_t size, size_t* doneOut = nullptr) {
  const size_t room = TakeOutputRoom(size);
  bool ok = true;
  size_t done = 0;
  while (ok && done < room) {
    // WriteFile takes a 32-bit count, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1 and
    // 0.5.
    DWORD chunk = static_cast<DWORD>(room - done > 0x40000000 ? 0x40000000 : room - done);
    DWORD written = 0;
    // A short write ends the loop as a failure, yet its bytes are still added to done, so the
    // caller learns how much reached the file.
    ok = ::WriteFile(h, data + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  if (room < size) ok = false;  // the rest found no room
  if (doneOut) *doneOut = done;
  return ok;
}

bool WriteAndClose(HANDLE h, const std::string& bytes) {
  bool ok = WriteAll(h, bytes.data(), bytes.size());
  // The handle is closed whether or not the write succeeded, and a failed close makes the whole
  // result false.
  if (!::CloseHandle(h)) ok = false;
  return ok;
}
}  // namespace

bool PathExists(const CString& path) {
  if (path.IsEmpty()) return false;
  return ::GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const CString& path) {
  if (::CreateDirectoryW(Wide(path), nullptr)) return true;
  // Creation also fails when the folder is already there, which counts as success; a file of that
  // name does not.
  DWORD attributes = ::GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WriteNewFile(const CString& path, const std::string& bytes) {
  HANDLE h = ::CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  return WriteAndClose(h, bytes);
}

bool AppendToFile(const CString& path, const std::string& bytes, bool create) {
  HANDLE h = ::CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, 0 /* no sharing */, nullptr,
                           create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Both open modes start at offset 0, so without this move the new bytes would overwrite the
  // beginning of the file.
  LARGE_INTEGER zero = {};
  if (!::SetFilePointerEx(h, zero, nullptr, FILE_END)) {
    ::CloseHandle(h);
    return false;
  }
  return WriteAndClose(h, bytes);
}

void MakeFileWritable(const CString& path) {
  DWORD attributes = ::GetFileAttributesW(Wide(path));
  // Missing paths and folders are left alone. For a file the whole attribute set is replaced, so
  // hidden and system are cleared along with read-only.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  ::SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
}

bool CAppendFile::Open(const CString& path) {
  Close();
  HANDLE h = ::CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, 0 /* no sharing */, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER zero = {};
  if (!::SetFilePointerEx(h, zero, nullptr, FILE_END)) {
    ::CloseHandle(h);
    // m_handle has not been set yet, so the object stays closed.
    return false;
  }
  m_handle = reinterpret_cast<intptr_t>(h);
  return true;
}

bool CAppendFile::Write(const char* data, size_t size, size_t* written) {
  // Each piece goes to the end, as the one-shot append does.
  if (written) *written = 0;
  if (!IsOpen()) return false;
  HANDLE h = reinterpret_cast<HANDLE>(m_handle);
  LARGE_INTEGER zero = {};
  // If the move fails, nothing is written and the reported count stays 0.
  return ::SetFilePointerEx(h, zero, nullptr, FILE_END) && WriteAll(h, data, size, written);
}

bool CAppendFile::Close() {
  if (!IsOpen()) return true;
  bool ok = ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)) != 0;
  // Cleared even after a failed close, so a second Close does nothing and returns true.
  m_handle = kClosed;
  return ok;
}
