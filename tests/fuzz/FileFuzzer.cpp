// A whole data file taken the road a user takes: the analysis, the definition preview of every key,
// index, constraint and module of the tree, every table's records into a grid, and a whole-database
// saving into a folder of this process. The input is the file's bytes; the mutator changes them a page
// at a time (so pages keep their places), now and then cuts the file short.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

void SaveWholeDatabase(const fs::path& out) {
  fs::create_directory(out);
  g_SavePath = CString::FromUtf8(out.generic_u8string()) + kPathSeparator;
  g_SaveAll = 1;
  g_CheckedObjects.RemoveAll();
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();
  StartSaving();
  CSavingWriter writer(NullProgressSink());
  if (writer.RunSaving(nullptr) != SavingOutcome::kFinished) Fail("a saving without a control ended early");
  // A lost file is never told as a success (other shortfalls may also withhold it).
  if (SaveFailureCount() > 0 && SavingOutcomeMessage() == CString("Saving Completed Successfully."))
    Fail("a saving that lost files is told as a success");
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
  g_WorkDir = base / ("tovanel-fuzz-file-" + std::to_string(getpid()));
  fs::remove_all(g_WorkDir, error);
  fs::create_directories(g_WorkDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path input = g_WorkDir / "input.mdf";
  const fs::path out = g_WorkDir / "out";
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
    SaveWholeDatabase(out);
    for (const auto& e : fs::directory_iterator(g_WorkDir))
      if (e.path() != input && e.path() != out) Fail("the saving wrote outside its folder: " + e.path().string());
  }
  ResetAsOpenDoes();
  std::error_code error;
  fs::remove_all(out, error);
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
