// The output side of a saving: folders, new files and appends, as bytes already in their final encoding.
// The data file is never written through here (see File64.h); only the output folder of a saving is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/String.h"

// The separator between a folder and a name in this platform's paths.
#ifdef _WIN32
constexpr char16_t kPathSeparator = u'\\';
#else
constexpr char16_t kPathSeparator = u'/';
#endif

// True when path ends with a separator of this platform (Windows also takes '/').
bool EndsWithPathSeparator(const CString& path);
// folder, one separator unless folder already ends with one, then name. An empty folder gives name.
CString JoinPath(const CString& folder, const CString& name);

// True when a file or folder of that path exists. An empty path does not exist.
bool PathExists(const CString& path);
// Makes one folder level (its parent must exist). True when the folder exists afterwards.
bool MakeFolder(const CString& path);
// Creates the file, emptying one that exists, and writes bytes. False when the file could not be created
// or not every byte was written.
bool WriteNewFile(const CString& path, const std::string& bytes);
// Opens the file for reading and writing with no sharing (creating it first when create is set), writes
// bytes at its end and closes it. False when it could not be opened or not every byte was written.
bool AppendToFile(const CString& path, const std::string& bytes, bool create);
// Gives an existing file normal attributes: Windows removes read-only, hidden and system marks; POSIX
// adds the owner's write permission. Nothing happens to a missing file.
void MakeFileWritable(const CString& path);

// A disk of limited room for the output, for the tests and the fuzz harness, which cannot fill a real
// disk: from now on every write through this layer takes from `bytes`; a write that finds less room
// writes what fits and fails, as on a full disk (files are still created). A negative value, the
// default, lifts the limit.
void SetOutputRoomForTesting(int64_t bytes);
// How many of `wanted` bytes the next write may take (all of them without a limit); takes them.
size_t TakeOutputRoom(size_t wanted);

// An existing file held open for appending, with no sharing, while a writer adds to it piece by piece
// (the data script of a table). Closed by Close or the destructor.
class CAppendFile {
 public:
  CAppendFile() = default;
  ~CAppendFile() { Close(); }
  CAppendFile(const CAppendFile&) = delete;
  CAppendFile& operator=(const CAppendFile&) = delete;

  // Opens an existing file (never creating it) positioned at its end. False when it cannot be opened.
  bool Open(const CString& path);
  bool IsOpen() const { return m_handle != kClosed; }
  // Writes every byte at the file's end. False when not every byte was written; written (when given)
  // then tells how many were (a full disk may take the first part of them).
  bool Write(const char* data, size_t size, size_t* written = nullptr);
  // False when the file was open and closing it failed.
  bool Close();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t m_handle = kClosed;  // the descriptor, or the Windows handle
};
