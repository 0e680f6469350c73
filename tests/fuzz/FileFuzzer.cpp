// A whole data file taken the road a user takes: the analysis, the definition preview of every key,
// index, constraint and module of the tree, every table's records into a grid, and a whole-database
// saving into a folder of this process, removed when the process ends. The input is the file's bytes;
// the mutator changes them a page at a time (so pages keep their places), now and then cuts the file
// short. For one input in four the saving is made again onto a disk that fills up (the file layer's
// limited room): every file it did not write as the first saving did must be listed as lost, and a lost
// file never told as a success.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "browser/DdlPreview.h"
#include "browser/MemoryGrid.h"
#include "browser/ObjectTreeModel.h"
#include "browser/RecordLoading.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "platform/TextFileWriter.h"
#include "reader/Page.h"
#include "tests/reader/CatalogueTestSupport.h"

namespace fs = std::filesystem;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {
fs::path g_WorkDir;  // holds the input file and the output folder; nothing else may appear in it

void Fail(const std::string& what) {
  std::fprintf(stderr, "file fuzzer: %s\n", what.c_str());
  std::abort();
}

// What a click on each item shows, dispatched on the item's kind as the tree view does: a key's,
// index's or constraint's statement (its table two levels up), a module's text.
void PreviewEveryItem(const ObjectTreeNode& node, const ObjectTreeNode* parent, int64_t tableId) {
  try {
    switch (node.kind) {
      case TreeItemKind::kPrimaryKey: case TreeItemKind::kUniqueKey: case TreeItemKind::kForeignKey:
      case TreeItemKind::kIndex: case TreeItemKind::kCheckConstraint:
        KeyDefinitionPreview(node.caption, parent ? parent->caption : CString(), tableId);
        break;
      case TreeItemKind::kProcedure: case TreeItemKind::kFunction: case TreeItemKind::kTrigger:
      case TreeItemKind::kView:
        ModuleDefinitionPreview(node.objectId);
        ObjectDefinitionPreview(node.caption);
        break;
      default:
        break;
    }
  } catch (const CFileException&) {
    // the window tells the user that the file could not be read
  }
  const int64_t childTable = node.kind == TreeItemKind::kTable ? node.objectId : tableId;
  for (const ObjectTreeNode& child : node.children) PreviewEveryItem(child, &node, childTable);
}

void ShowEveryTable(const ObjectTreeNode& node) {
  if (node.kind == TreeItemKind::kTable) {
    MemoryGrid grid;
    try {
      ShowTableRecords(grid, node.caption);
    } catch (const CFileException&) {
      // an unreadable page ends the load; the rows shown so far stay
      g_TableColumns.RemoveAll();
      g_SelectedTableIndexes.RemoveAll();
    }
    for (const auto& row : grid.Rows())
      if (row.size() != grid.Columns().size()) Fail("a grid row with another number of cells than columns");
  }
  for (const ObjectTreeNode& child : node.children) ShowEveryTable(child);
}

// The room of the output disk for this input's saving: a full disk now and then, anywhere from before
// the first file to the last table; -1 (no limit) for three inputs in four. Taken from the input's bytes,
// so that a finding replays the same.
int64_t OutputRoomFor(const uint8_t* data, size_t size) {
  uint64_t h = 1469598103934665603ull ^ size;
  for (size_t i = 0; i < size; i += size / 64 + 1) h = (h ^ data[i]) * 1099511628211ull;
  if (h % 4 != 0) return -1;
  h /= 4;
  return static_cast<int64_t>(h % 2 ? (h / 2) % 8192 : (h / 2) % 400000);
}

// One whole-database saving into out, onto a disk of `room` bytes (-1: no limit); the files it listed as
// not written completely, relative to out.
std::set<std::string> SaveWholeDatabase(const fs::path& out, int64_t room) {
  fs::create_directory(out);
  g_SavePath = CString::FromUtf8(out.generic_u8string()) + kPathSeparator;
  g_SaveAll = 1;
  g_CheckedObjects.RemoveAll();
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();
  StartSaving();
  SetOutputRoomForTesting(room);
  CSavingWriter writer(NullProgressSink());
  const SavingOutcome outcome = writer.RunSaving(nullptr);
  SetOutputRoomForTesting(-1);
  if (outcome != SavingOutcome::kFinished) Fail("a saving without a control ended early");
  // A lost file is never told as a success (other shortfalls may also withhold it).
  if (SaveFailureCount() > 0 && SavingOutcomeMessage() == CString("Saving Completed Successfully."))
    Fail("a saving that lost files is told as a success");
  std::set<std::string> listed;
  for (const CString& f : SaveFailedFiles())
    listed.insert(fs::u8path(f.ToUtf8()).lexically_relative(out).generic_u8string());
  return listed;
}

// Every file of a folder by its '/'-separated relative path, with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[fs::relative(it->path(), dir).generic_u8string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The same saving again onto a disk that fills up: each file the saving with room wrote is either
// written the same or listed as not written completely.
void SaveOntoAFullDisk(const fs::path& withRoom, const std::set<std::string>& listedWithRoom, const fs::path& out,
                       int64_t room) {
  const std::set<std::string> listed = SaveWholeDatabase(out, room);
  const std::map<std::string, std::string> cut = FilesOf(out);
  for (const auto& [name, bytes] : FilesOf(withRoom)) {
    if (listedWithRoom.count(name) || listed.count(name)) continue;
    auto found = cut.find(name);
    if (found == cut.end() || found->second != bytes) Fail("a file the full disk cut short is not listed: " + name);
  }
}

const char kWorkDirPrefix[] = "tovanel-fuzz-file-";

// The work folder goes with the process that made it; one left by a process that ended without its
// exit handlers (a crash, a timeout) is removed by the next process that starts in the same place.
void RemoveWorkDir() {
  std::error_code error;
  if (!g_WorkDir.empty()) fs::remove_all(g_WorkDir, error);
}

void RemoveWorkDirsOfEndedProcesses(const fs::path& base) {
  std::error_code error;
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, sizeof kWorkDirPrefix - 1, kWorkDirPrefix) != 0) continue;
    const std::string digits = name.substr(sizeof kWorkDirPrefix - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

// Pages worth most of the changes: those holding records, chains or allocation maps.
bool IsStructuredPage(const uint8_t* page) {
  switch (page[kHeaderPageType]) {
    case 1: case 2: case 3: case 4: case 8: case 9: case 10: case 11: case 13: case 15: case 16:
      return true;
    default:
      return false;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetPacing(false);
  std::error_code error;
  fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  RemoveWorkDirsOfEndedProcesses(base);
  g_WorkDir = base / (kWorkDirPrefix + std::to_string(getpid()));
  fs::remove_all(g_WorkDir, error);
  fs::create_directories(g_WorkDir);
  std::atexit(RemoveWorkDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path input = g_WorkDir / "input.mdf";
  const fs::path out = g_WorkDir / "out";
  const fs::path fullDisk = g_WorkDir / "full-disk";
  ResetAsOpenDoes();
  {
    std::ofstream file(input, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file.good()) Fail("cannot write " + input.string());
  }
  bool accepted = false;
  try {
    accepted = AnalyseFile(input.string()) && (g_Is2000 || g_Is2005 || g_Is2008);
  } catch (const CFileException&) {
    g_AnalysisRunning = 0;  // the analysis worker ends on it, never the program
  }
  if (accepted) {
    const ObjectTreeNode tree = BuildObjectTree(CString::FromUtf8(input.string()));
    PreviewEveryItem(tree, nullptr, 0);
    ShowEveryTable(tree);
    const std::set<std::string> listed = SaveWholeDatabase(out, -1);
    const int64_t room = OutputRoomFor(data, size);
    if (room >= 0) SaveOntoAFullDisk(out, listed, fullDisk, room);
    for (const auto& e : fs::directory_iterator(g_WorkDir))
      if (e.path() != input && e.path() != out && e.path() != fullDisk) Fail("the saving wrote outside its folder: " + e.path().string());
  }
  ResetAsOpenDoes();
  std::error_code error;
  fs::remove_all(out, error);
  fs::remove_all(fullDisk, error);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand random(seed);
  const size_t pages = size / kPageSize;
  if (pages < 2) return LLVMFuzzerMutate(data, size, maxSize);
  if (random() % 64 == 0) return size - 1 - random() % (size < 65536 ? size - 1 : 65536);  // cut short
  // Three changes in four land on a structured page; the rest anywhere.
  size_t page = random() % pages;
  if (random() % 4 != 0) {
    std::vector<size_t> structured;
    for (size_t p = 0; p < pages; ++p)
      if (IsStructuredPage(data + p * kPageSize)) structured.push_back(p);
    if (!structured.empty()) page = structured[random() % structured.size()];
  }
  LLVMFuzzerMutate(data + page * kPageSize, kPageSize, kPageSize);
  return size;
}
