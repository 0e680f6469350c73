/*
 * Locates and reads fixture files, makes temporary folders and opens data files for tests.
 * OpenDataFile and ScopedMdf share the one global g_MdfFile, so a test has at most one data file
 * open through them at a time.
 */
#include "tests/support/Fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

std::string FixturePath(const std::string& relative) { return std::string(TOVANEL_FIXTURES) + "/" + relative; }

std::string MdfPath(const std::string& name) { return FixturePath("mdf/" + name + ".mdf"); }

std::vector<std::string> AllMdfNames() {
  return {"v539-model",       "v539-northwind",     "v539-pubs",     "v611-bltoolkit",
          "v611-kigg",        "v611-pubs-upgraded", "v655-nerddinner", "v655-northwind",
          "v655-pubs",        "v661-bookshop",      "v706-musicstore"};
}

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps the bytes exact; text mode on Windows would translate line ends.
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string MakeTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The clock value separates processes, and the counter separates calls within one process that
  // read the same tick.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tovanel-" + hint + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir.generic_u8string();
}

bool OpenDataFile(const std::string& path) {
  const CString name = CString::FromUtf8(path);
  // 200 attempts with 100 ms between them give the 20 s limit.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (g_MdfFile.Open(name)) return true;
    std::error_code error;
    // A missing file will not appear by waiting, so it fails at once.
    if (!std::filesystem::exists(std::filesystem::u8path(path), error)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

ScopedMdf::ScopedMdf(const std::string& path) {
  if (g_MdfFile.IsOpen()) g_MdfFile.Close();
  m_ok = OpenDataFile(path);
}

ScopedMdf::~ScopedMdf() {
  // The test may have closed the file itself, or the open may have failed.
  if (g_MdfFile.IsOpen()) g_MdfFile.Close();
}
