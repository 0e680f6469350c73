// Paths of the real data files and their reference values, and helpers to open one as the data file.
#pragma once

#include <string>
#include <vector>

#include "platform/File64.h"

std::string FixturePath(const std::string& relative);  // relative to the fixtures folder
std::string MdfPath(const std::string& name);           // "v539-northwind" -> .../mdf/v539-northwind.mdf
std::vector<std::string> AllMdfNames();                 // every fixture, without extension
std::string ReadWholeFile(const std::string& path);
// A folder of its own under the temporary folder, created empty; removed by the caller if wanted.
std::string MakeTempDir(const std::string& hint);

// Opens path into g_MdfFile. The data file is opened exclusively, so a fixture that another test process
// (a parallel build's suite) holds is waited for, up to 20 s, before the open counts as failed.
bool OpenDataFile(const std::string& path);

// Opens a fixture into g_MdfFile for the lifetime of the object (closing any file open before).
class ScopedMdf {
 public:
  explicit ScopedMdf(const std::string& path);
  ~ScopedMdf();
  bool ok() const { return m_ok; }

 private:
  bool m_ok = false;
};
