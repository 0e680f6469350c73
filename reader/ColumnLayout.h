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
  // The layout fields of g_AllColumns from the pages offered; for 2000 files they are only cleared.
  // Call once: the 2005 tables are joined in place.
  void Apply();

  struct Tables;  // what the pages said, by rowset and column

 private:
  std::unique_ptr<Tables> m_tables;
};

// Scans the data file and fills _SYSCOLUMNS::m_leafOffset, m_nullBit, m_bitPosition and m_hasLayout of g_AllColumns from the
// layout of each table's heap or clustered in-row rowset. Does nothing for 2000 files.
void ReadColumnLayouts();
