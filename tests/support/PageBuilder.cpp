/*
 * Lays the pages out back to back in a file inside a temporary folder, so page n starts at byte n
 * * 8192.
 */
#include "tests/support/PageBuilder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/Fixtures.h"

std::string SyntheticFile::Write(const std::string& hint, size_t extraBytes) const {
  std::string dir = MakeTempDir(hint);
  std::string path = dir + "/" + hint + ".mdf";
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary);
  for (const SyntheticPage& page : m_pages)
    out.write(reinterpret_cast<const char*>(page.bytes.data()), static_cast<std::streamsize>(page.bytes.size()));
  std::string zeros(extraBytes, '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  // A failed open lands here too, since writes to an unopened stream leave it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}
