/*
 * Walks Import.bat and the batch files it calls, listing the scripts in the order reached. One
 * current directory, passed by reference, serves the whole walk: a called batch leaves its caller
 * in the folder where its own cd lines ended, as CALL does in cmd. That is why Import.bat needs
 * its CD.. lines between calls.
 */
#include "tests/export/ReplayImport.h"

#include <filesystem>

#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplayServer.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
void WalkBatch(const fs::path& root, fs::path& cwd, const std::string& batch, ImportReplay& out, ReplayServer* server,
               int depth) {
  // Import.bat runs at depth 0; a call deeper than 4 is dropped without an entry, which also ends
  // a batch that calls itself.
  if (depth > 4) return;
  fs::path file = cwd / (batch + ".bat");
  if (!fs::exists(file)) {
    out.scripts.push_back("MISSING " + fs::relative(file, root).generic_string());
    return;
  }
  for (const std::string& line : SplitCrLf(ReadWholeFile(file.string()))) {
    if (line.empty() || line.compare(0, 4, "echo") == 0) continue;
    if (line == "CD..") {
      cwd = cwd.parent_path();
    } else if (line.compare(0, 3, "cd ") == 0) {
      cwd /= line.substr(3);
    } else if (line.compare(0, 5, "CALL ") == 0) {
      WalkBatch(root, cwd, line.substr(5), out, server, depth + 1);
    } else if (line.compare(0, 7, "sqlcmd ") == 0 && line.find(" -i ") != std::string::npos) {
      std::string script = line.substr(line.find(" -i ") + 4);
      if (script.size() >= 2 && script.front() == '"' && script.back() == '"') script = script.substr(1, script.size() - 2);
      fs::path path = cwd / fs::u8path(script);
      std::string shown = fs::relative(path, root).generic_u8string();
      // Recorded before the script is looked for, so commandLines also holds lines whose script is
      // listed as MISSING.
      out.commandLines.push_back(line);
      if (!fs::exists(path)) {
        out.scripts.push_back("MISSING " + shown);
        continue;
      }
      out.scripts.push_back(shown);
      if (server) server->RunCommand(line, path.string(), shown);
    } else {
      out.scripts.push_back("UNKNOWN " + line);
    }
  }
}
}  // namespace

ImportReplay ReplayImportBatch(const std::string& outputFolder, ReplayServer* server) {
  ImportReplay replay;
  fs::path root = fs::u8path(outputFolder), cwd = root;
  WalkBatch(root, cwd, "Import", replay, server, 0);
  replay.finalDir = fs::relative(cwd, root).generic_string();
  return replay;
}
