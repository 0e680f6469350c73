// tovanel-probe: the reader, the decoders and the export without a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/File64.h"
#include "platform/Pause.h"
#include "tools/probe/ProbeCommands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {
struct Command {
  const char* name;
  int (*run)(const ProbeArgs&);
};
// Run compares names exactly, case included; a new command needs only a row here.
const Command kCommands[] = {
    {"page", ProbePage},
    {"catalog", ProbeCatalog},
    {"rows", ProbeRows},
    {"save", ProbeSave},
};

int Run(const ProbeArgs& all) {
  SetPacing(false);
  if (all.empty()) {
    std::fprintf(stderr, "usage: tovanel-probe COMMAND ARGS...\n");
    return 1;
  }
  // The command name is dropped, so for "save a.mdf out" the command sees a.mdf as args[0] and an
  // args.size() of 2.
  ProbeArgs rest(all.begin() + 1, all.end());
  for (const Command& c : kCommands)
    if (all[0] == c.name) {
      // Only CFileException becomes exit code 1 here; other exceptions pass through to the caller.
      try {
        return c.run(rest);
      } catch (const CFileException& e) {
        std::fprintf(stderr, "file error %ld\n", e.m_lOsError);
        return 1;
      }
    }
  std::fprintf(stderr, "unknown command %s\n", all[0].c_str());
  return 1;
}
}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 output, LF line ends
  ProbeArgs args;
  // wchar_t is 16 bits wide on Windows, so each argument is read as UTF-16 and handed on as UTF-8,
  // which ProbeSave decodes with FromUtf8.
  for (int i = 1; i < argc; ++i)
    args.push_back(CString(reinterpret_cast<const char16_t*>(argv[i])).ToUtf8());
  return Run(args);
}
#else
int main(int argc, char** argv) {
  ProbeArgs args(argv + 1, argv + argc);
  return Run(args);
}
#endif
