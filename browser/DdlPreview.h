// What the list pane shows for a clicked key, index, check constraint or module: one column with its
// caption and the text rows. The statements are the scripts' statements (export/KeyStatements.h) with
// names as stored and " Unique Key("; a key or foreign key without columns still shows its statement,
// with empty parentheses. From a 2000 file a key, index or foreign key shows one line saying that its
// columns are not read from such files, and a module without text one saying so of its text. Reads the
// catalogue lists; module and check texts also the data file, through g_ReadDefinitionBytes (raises CFileException when the file cannot be read). Leaves g_WorkIndexKeys,
// g_ParentColumns and g_ReferencedColumns holding the last statement's columns.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/String.h"

struct ListPreview {
  enum class Change {
    kNothing,  // nothing found: the list keeps its columns (the click already deleted its rows)
    kEmptied,  // every row and column deleted
    kShown,    // exactly one column, columnCaption, 1500 pixels wide, and the rows
  };
  Change change = Change::kNothing;
  CString columnCaption;
  std::vector<CString> rows;
};

constexpr int kPreviewColumnWidth = 1500;

// A "begins with" test of the tree captions: the first occurrence of word is at the start (case-sensitive).
bool CaptionBeginsWith(const CString& caption, const char* word);

// A procedure, function, trigger or view item: the module text of the first object of that name.
ListPreview ObjectDefinitionPreview(const CString& itemCaption);
// The stored text of module objectId, one row per line ("DDL For Programmability"); nothing when the
// module has no located text (no g_Procedures entry, or offset 0).
ListPreview ModuleDefinitionPreview(int64_t objectId);
// The rows of a module text: its lines as the module script writes them (export/DefinitionLines.h); a
// text stored with LF line ends shows its lines, not one row.
std::vector<CString> DefinitionRows(const CString& text);

// A key, index or check-constraint item of table tableId under its folder (parentCaption): an index is
// found by that table and its name (two tables may each have an index of one name); otherwise every
// object bearing the caption is shown in catalogue order and the last one stays.
ListPreview KeyDefinitionPreview(const CString& itemCaption, const CString& parentCaption, int64_t tableId);
ListPreview CheckConstraintPreview(int64_t constraintId, const CString& name);
ListPreview ForeignKeyPreview(int64_t keyId, const CString& name);
// A primary key, unique key or (when parentCaption begins with "Indexes") an index of table tableId;
// kEmptied when none of the three forms applies.
ListPreview KeyOrIndexPreview(int64_t tableId, const CString& name, const CString& parentCaption);
