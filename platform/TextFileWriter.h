// The output side of a saving: folders, new files and appends, as bytes already in their final encoding.
// The data file is never written through here (see File64.h); only the output folder of a saving is.
#pragma once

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
