// Where each column of a user table really lies in its records: 2005/2008 files keep a column-layout
// table per rowset (clustered-key columns first, hidden uniquifiers, dropped columns that keep their
// bytes). Read at the end of an analysis into the layout fields of g_AllColumns.
#pragma once

#include <cstdint>
#include <memory>

// Gathers the layout tables from the pages handed to it, then fills the layout fields of g_AllColumns.
// The analysis hands it the pages its own scan reads, so the file is not scanned again for them.
class ColumnLayoutReader {
 public:
  ColumnLayoutReader();
  ~ColumnLayoutReader();
  ColumnLayoutReader(const ColumnLayoutReader&) = delete;
  ColumnLayoutReader& operator=(const ColumnLayoutReader&) = delete;

  // page: the 8192 bytes of one whole page as stored (torn bits not repaired). Taken only when it is a
  // data page of one of the layout tables of the current format; copied, not kept.
  void OfferPage(const uint8_t* page);
  // The layout fields of g_AllColumns from the pages offered; for 2000 files they are only cleared,
  // but for m_bitPosition, which a 2000 file's syscolumns gives.
  // Call once: the 2005 tables are joined in place.
  void Apply();

  struct Tables;  // what the pages said, by rowset and column

 private:
  std::unique_ptr<Tables> m_tables;
};

// True for a 2005/2008 table with columns none of which got its place from the layout tables (their
// pages are destroyed): its records are decoded as if the columns were stored in column-id order,
// which is wrong wherever a clustered key, a uniquifier or a dropped column moved them.
bool TableReadWithoutStoredLayout(int64_t tableId);
// The user tables of the analysed file for which TableReadWithoutStoredLayout holds and whose rows can
// be read (a heap or clustered in-row data unit with a first IAM page); 0 for 2000 files.
int TablesReadWithoutStoredLayout();
// The clause that tells of such tables, %d their count: in the analysis's message and the saving's
// end message.
extern const char kReadWithoutLayoutClause[];
