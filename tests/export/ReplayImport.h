// Import.bat replayed as cmd runs it, for the replay tests.
#pragma once

#include <string>
#include <vector>

class ReplayServer;

// Replays the Import.bat of an output folder the way cmd runs it (echo, cd, CD.., CALL of a batch file
// of the current directory, sqlcmd lines), handing each sqlcmd line to the server. Returns the scripts
// run, relative to the folder, in order (server may be null: only walk); a missing batch file or script is listed as "MISSING ..." and
// a line of another form as "UNKNOWN ...". finalDir is the current directory at the end.
struct ImportReplay {
  std::vector<std::string> scripts;
  std::vector<std::string> commandLines;
  std::string finalDir;
};
ImportReplay ReplayImportBatch(const std::string& outputFolder, ReplayServer* server);
