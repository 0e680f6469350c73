// Where each column of a user table really lies in its records: 2005/2008 files keep a column-layout
// table per rowset (clustered-key columns first, hidden uniquifiers, dropped columns that keep their
// bytes). Read at the end of an analysis into the layout fields of g_AllColumns.
#pragma once

// Fills _SYSCOLUMNS::m_leafOffset, m_nullBit, m_bitPosition and m_hasLayout of g_AllColumns from the
// layout of each table's heap or clustered in-row rowset. Does nothing for 2000 files.
void ReadColumnLayouts();
