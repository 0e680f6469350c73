// Writes a harness's seed inputs from the real fixtures into a folder:
//   tovanel-fuzz-seeds page DIR   one input per table page: a real data page, the byte choosing the
//                                 table and eight column edits that change nothing yet
//   tovanel-fuzz-seeds file DIR   the small fixtures, whole
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Pause.h"
#include "tests/fuzz/FixtureTables.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "page" && std::string(argv[1]) != "file")) {
    std::fprintf(stderr, "usage: tovanel-fuzz-seeds page|file DIR\n");
    return 1;
  }
  const fs::path dir = argv[2];
  fs::create_directories(dir);
  int written = 0;
  if (std::string(argv[1]) == "file") {
    for (const std::string& name : SmallFixtureNames()) {
      fs::copy_file(MdfPath(name), dir / (name + ".mdf"), fs::copy_options::overwrite_existing);
      fs::permissions(dir / (name + ".mdf"), fs::perms::owner_read | fs::perms::owner_write);
      ++written;
    }
  } else {
    SetPacing(false);
    const std::vector<FixtureTable> tables = CollectFixtureTables(2);
    if (tables.size() > 256) std::fprintf(stderr, "only the first 256 tables are reachable\n");
    for (size_t t = 0; t < tables.size() && t < 256; ++t)
      for (size_t p = 0; p < tables[t].pages.size(); ++p) {
        std::ofstream out(dir / ("table" + std::to_string(t) + "-page" + std::to_string(p)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(tables[t].pages[p].data()), static_cast<std::streamsize>(tables[t].pages[p].size()));
        out.put(static_cast<char>(t));
        for (int edit = 0; edit < 8; ++edit) out.write("\0\xFF\0\0", 4);
        if (!out.good()) return 1;
        ++written;
      }
  }
  std::printf("%d seeds in %s\n", written, dir.string().c_str());
  return written > 0 ? 0 : 1;
}
