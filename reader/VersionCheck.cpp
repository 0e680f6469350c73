// The version check that starts every analysis, and the database name from the boot page.
#include <cstring>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/FileDamage.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

namespace {
constexpr int64_t kBootPage = 9;
constexpr uint64_t kVersionWordOffset = kBootPage * kPageSize + 100;
constexpr uint64_t kBootPageTypeOffset = kBootPage * kPageSize + kHeaderPageType;
constexpr uint8_t kBootPageType = 13;
constexpr int kNameOffset = 148;
// The boot page's name field holds 128 UTF-16 units (names of attached files run past 64).
constexpr int kNameUnits = 128;
constexpr char16_t kFiller = 0x2020;

const char kWrongVersionText[] = "Version of file is not appropriate, Please select right SQL file version";
// Page 9 is no boot page at all (zeroed, overwritten, or past the end of the file): no version to judge.
const char kBootPageDamagedText[] =
    "The boot page of the file (page 9) is damaged or missing, so the file's version cannot be read. "
    "Please select another copy of the file.";
const char kFileErrorText[] = "The data file could not be read (system error %ld). Please open it again.";

// Index where the stored name ends, or -1 when no end marker is found.
int FindNameEnd(const char16_t* units) {
  auto at = [&](int p) -> char16_t { return p < kNameUnits ? units[p] : 0xFFFF; };
  for (int p = 0; p < kNameUnits; ++p) {
    if (at(p) == kFiller && at(p + 1) == kFiller) return p;
    if (at(p) == kFiller) return p == 0 ? 0 : p - 1;
    if (at(p) == u' ' && at(p + 1) == u' ' && at(p + 2) == u' ' && at(p + 3) == u' ') return p;
  }
  return -1;
}
}  // namespace

void CMdf_Repair::CheckFileVersion() {
  g_Is2000 = g_Is2005 = g_Is2008 = 0;
  g_DataFileDamage = DataFileDamage();
  uint8_t bootType = 0;
  try {
    g_DbFileSize = g_MdfFile.GetLength();
    uint8_t word[4] = {0, 0, 0, 0};
    g_MdfFile.ReadAt(kBootPageTypeOffset, &bootType, 1);
    g_MdfFile.ReadAt(kVersionWordOffset, word, sizeof word);
    if (word[1] == 2 && word[0] == 27) g_Is2000 = 1;
    else if (word[1] == 2 && word[0] == 99) g_Is2005 = 1;
    else if (word[1] == 2 && word[0] == 143) g_Is2008 = 1;
  } catch (const CFileException& e) {
    // The file could not even be sized or read: nothing is analysed, the file must be chosen again.
    g_Is2000 = g_Is2005 = g_Is2008 = 0;
    Host().ShowMessage(CString::Format(kFileErrorText, e.m_lOsError));
    g_AnalysisDone = 1;
    g_AnalysisRunning = 0;
    return;
  }
  if (!g_Is2000 && !g_Is2005 && !g_Is2008) {
    // A supported version word is taken even on a page whose type byte is damaged; only a page that is
    // neither, or one cut before its version word, is told as a destroyed boot page.
    const bool bootPage = bootType == kBootPageType && g_DbFileSize >= kVersionWordOffset + 2;
    Host().ShowMessage(CString(bootPage ? kWrongVersionText : kBootPageDamagedText));
    g_AnalysisRunning = 0;
    try {
      g_MdfFile.Close();
    } catch (const CFileException&) {
      // The handle is reset whatever closing reported; nothing more to do.
    }
    return;
  }
  AnalyseDatabase();
}

void CMdf_Repair::ReadDatabaseName() {
  ReadPageSlots(kBootPage);  // the name is taken from the page buffer whatever the slot count
  char16_t units[kNameUnits];
  for (int i = 0; i < kNameUnits; ++i) units[i] = ReadU16(g_PageBuffer + kNameOffset + 2 * i);

  int end = kNameUnits;
  int found = FindNameEnd(units);
  if (found >= 0) {
    end = found;
    for (int p = 0; p < found; ++p)
      if (units[p] == kFiller) { end = p; break; }
  }
  for (int p = 0; p < end; ++p)
    if (units[p] == 0) { end = p; break; }

  std::u16string name(units, units + end);
  for (char16_t& c : name)
    if (c == u' ') c = u'_';
  g_DbName = CString(std::move(name));
}
