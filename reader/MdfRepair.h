// CMdf_Repair: the database file reader. Its page, chain, catalogue and formatting operations use only
// process-wide state (g_MdfFile, g_PageBuffer and the lists of Catalogue.h), so they run on whichever
// single worker reads the file at the time. The analysis reports progress, and what the user must be told
// when it ends, through the host given to SetHost (the Windows reader view, or nothing).
#pragma once

#include <atomic>

#include <cstddef>
#include <cstdint>

#include "framework/String.h"
#include "reader/Catalogue.h"
#include "reader/ProgressSink.h"

// File format flags; at most one is set.
extern uint8_t g_Is2000;
extern uint8_t g_Is2005;
extern uint8_t g_Is2008;
extern uint64_t g_DbFileSize;
extern CString g_DbName;
// The object id in the header of the IAM page read last.
extern int32_t g_IamObjectId;

// Analysis progress state shared with the window timer that animates the bar.
extern std::atomic<int> g_ProgressPos;
extern std::atomic<int> g_ProgressAnimate;
extern std::atomic<int> g_AnalysisDone;
extern std::atomic<int> g_AnalysisRunning;

class CMdf_Repair {
 public:
  // --- Pages ---
  // Reads page n into g_PageBuffer (zero-filled past the end of the file) and repairs its torn bits.
  static void ReadPage(int64_t page);
  // ReadPage, then the slot offsets into g_SlotList (slot 0 first). False, with g_SlotList unchanged,
  // when the page has no slots. At most kMaxSlots entries are read, all from inside the page.
  static bool ReadPageSlots(int64_t page);

  // --- Page chains ---
  // Appends the table's pages from its IAM chain to g_IamPageList; sets g_IamObjectId.
  static void ReadIamPageList(int64_t iamPage);
  // Appends the first page of every allocated extent of the bitmap at bitmapOffset in g_PageBuffer.
  // startPage is the IAM page's own start page; extents count from it.
  static void ReadIamExtentBitmap(int bitmapOffset, int64_t startPage = 0);
  // Appends to g_ScanPageList the pages of g_IamPageList: the first eight entries as single pages,
  // every later one as the first page of an eight-page extent.
  static void ExpandExtentPages();
  // Appends the next-page chain that starts at page 8 to g_NextPageChain.
  static void ReadNextPageChain();

  // --- Version check and analysis ---
  void SetHost(IProgressSink* host) { m_pHost = host; }
  IProgressSink& Host() const { return m_pHost ? *m_pHost : NullProgressSink(); }
  void CheckFileVersion();
  static void ReadDatabaseName();
  void AnalyseDatabase();

  // --- System-table parsers ---
  static void ParseSysObjectsPage(int64_t page);
  // 2005/2008: the schema rows (class 50) of a class-object page into g_Schemas.
  static void ParseSchemaNamesPage(int64_t page);
  static void CollectUserTable(_SYSOBJECTS object);
  static void ParseSysColumnsPage(int64_t page);
  static void ParseSysRowsetsPage(int64_t page);
  static void ParseSysAllocUnitsPage(int64_t page);
  static void ParseSysIndexesPage(int64_t page);
  static void CollectTableIndex(_SYSOBJECTS table);
  static void ParseSysIsColsPage(int64_t page);
  static void ParseObjectRefsPage(int64_t page);
  static void ParseDependencyRefsPage(int64_t page);
  static void ParseSysObjValuesPage(int64_t page);

  // --- Values ---
  // The text of one column value, by column.m_typeId; "" for a type it does not format. length is the
  // length the caller found (a variable value's slice, or the declared length of a fixed value).
  // At most `available` bytes from value on are read (the caller's copy and any zero bytes after it):
  // a value whose bytes are not all within them, or whose declared length does not fit its type,
  // gives "". value may be null when available is 0.
  static CString FormatColumnValue(const uint8_t* value, int64_t length, _SYSCOLUMNS column, size_t available);
  // The same with exactly max(length, 0) bytes readable.
  static CString FormatColumnValue(const uint8_t* value, int64_t length, _SYSCOLUMNS column);
  // The same as the first, the column taken by reference: the decoders call it once per cell, where
  // a copy of the column (its name) per value would cost more than the text.
  static CString FormatColumnValueOf(const uint8_t* value, int64_t length, const _SYSCOLUMNS& column,
                                     size_t available);

 private:
  IProgressSink* m_pHost = nullptr;  // not owned
};
