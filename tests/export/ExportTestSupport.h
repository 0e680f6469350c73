// Shared pieces of the export tests: a fresh output folder with empty catalogue lists, a sink that
// records every label and bar change, and small readers of the written files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/DefinitionBytes.h"
#include "framework/String.h"
#include "reader/Catalogue.h"
#include "reader/ProgressSink.h"

class SavingProgressRecorder : public IProgressSink {
 public:
  struct Change {
    int id;
    std::string text;  // label text, or the bar position in decimal
  };
  void SetLabel(int id, const CString& text) override { changes.push_back({id, text.ToUtf8()}); }
  void SetBarPos(int id, int pos) override { changes.push_back({id, std::to_string(pos)}); }
  std::vector<std::string> Of(int id) const;
  std::vector<Change> changes;
};

// A saving into a new temporary output folder, with empty catalogue lists and counters.
class ExportTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Full path of a file of the output folder, '/'-separated relative path.
  std::string Out(const std::string& relative) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // The lines of a file split at CR LF (the last piece is what follows the last CR LF).
  std::vector<std::string> Lines(const std::string& relative) const;


 public:
  static void AddObject(const char* name, int64_t id, int64_t parent, const char* type);
  static void AddTable(const char* name, int64_t id, int32_t rowCount = 0);
  static void AddColumn(int64_t table, const char* name, int16_t columnId, uint8_t typeId, int16_t length = 4,
                        uint8_t status = 1, uint8_t precision = 0, uint8_t scale = 0);
  static void AddIndex(int32_t table, const char* name, int16_t indexId, uint8_t status = 0);
  static void AddKey(int32_t table, int16_t indexId, int16_t columnId, bool desc = false, bool included = false);


 protected:
  std::string m_dir;
  DefinitionBytesReader m_savedReader = nullptr;
};

// A text source for definition reads: offsets index into this string.
extern std::string g_FakeFileText;
std::string ReadFakeFileText(int64_t offset, int64_t length);

std::vector<std::string> SplitCrLf(const std::string& text);

// The state a whole-database saving of the analysed file into folder dir starts from: the path,
// everything saved, no checked captions, zero counters and failures; then StartSaving().
void StartWholeDatabaseSaving(const std::string& dir);
// A whole-database saving of the analysed file into dir (made if missing), run to its end; the Inserts
// written.
int64_t SaveWholeDatabase(const std::string& dir);
