/*
 * Finds a clicked item in the catalogue lists by caption or id and turns it into a ListPreview.
 * Modules go from their g_Procedures entry through the definition bytes to rows; keys, indexes and
 * constraints go through the statement builders to a single row. The 2000 test comes before any
 * key or foreign key columns are collected, because those previews end in a one-line notice
 * instead. The collecting calls fill shared work lists, so two previews must not be built at the
 * same time.
 */
#include "browser/DdlPreview.h"

#include "export/DefinitionBytes.h"
#include "export/DefinitionLines.h"
#include "export/KeyStatements.h"
#include "platform/CodePage.h"
#include "reader/Catalogue.h"
#include "reader/MdfRepair.h"

namespace {
// A ListPreview starts as kNothing, so without kShown here Replace would drop the row.
ListPreview OneRow(const char* caption, const CString& row) {
  ListPreview preview;
  preview.change = ListPreview::Change::kShown;
  preview.columnCaption = CString(caption);
  preview.rows.push_back(row);
  return preview;
}

// What a 2000 file does not give: a key's columns, a module's text (the catalogue parts are not read).
CString NotReadFrom2000(const char* what, const CString& name, const char* part) {
  return CString("-- ") + what + " " + name + ": " + part + " not read from SQL Server 2000 files";
}

// The list after a second preview replaced the first: a preview that found nothing leaves the first.
void Replace(ListPreview& shown, ListPreview next) {
  // kEmptied counts as a result too: it replaces a statement shown earlier.
  if (next.change != ListPreview::Change::kNothing) shown = std::move(next);
}
}  // namespace

// Folder captions end in a count, so "Indexes(3)" must pass for "Indexes", which a test for
// equality would refuse.
bool CaptionBeginsWith(const CString& caption, const char* word) { return caption.Find(CString(word)) == 0; }

ListPreview ObjectDefinitionPreview(const CString& itemCaption) {
  // The search ends at the first object of that name, even when its preview comes back as
  // kNothing.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == itemCaption) return ModuleDefinitionPreview(o.m_objectId);
  return ListPreview();
}

ListPreview ModuleDefinitionPreview(int64_t objectId) {
  const _Procedures* location = nullptr;
  for (const _Procedures& p : g_Procedures)
    if (static_cast<int64_t>(p.m_objectId) == objectId) {
      location = &p;
      break;
    }
  // This must come before the plain kNothing return below: a 2000 file gets its notice, a newer
  // file leaves the list as it was.
  if ((!location || location->m_textOffset == 0) && g_Is2000)
    return OneRow("DDL For Programmability", NotReadFrom2000("Module", ObjectNameOf(objectId), "its text is"));
  if (!location || location->m_textOffset == 0) return ListPreview();
  CString text;
  // With a length of 0 nothing is read, but the module still counts as found and the result is
  // kShown.
  if (location->m_textLength > 0) {
    // The stored value begins with 6 bytes before the text itself.
    std::string bytes = g_ReadDefinitionBytes(location->m_textOffset + 6, location->m_textLength);
    text = AnsiToUnicode(bytes.data(), bytes.size());
  }
  ListPreview preview;
  preview.change = ListPreview::Change::kShown;
  preview.columnCaption = CString("DDL For Programmability");
  preview.rows = DefinitionRows(text);
  return preview;
}

ListPreview KeyDefinitionPreview(const CString& itemCaption, const CString& parentCaption, int64_t tableId) {
  if (CaptionBeginsWith(parentCaption, "Indexes")) {
    for (const _SYSINDEXES& e : g_AllIndexes)
      if (static_cast<int64_t>(e.m_objectId) == tableId && e.m_name == itemCaption)
        return KeyOrIndexPreview(tableId, itemCaption, parentCaption);
    return ListPreview();
  }
  // tableId plays no part from here on: objects are matched by name alone, and a primary or unique
  // key takes its table from its own m_parentId.
  ListPreview shown;
  for (const _SYSOBJECTS& o : g_AllObjects) {
    // Type codes are two characters wide, so one-letter codes are compared with their trailing
    // space.
    if (o.m_name != itemCaption) continue;
    if (o.m_type == "PK" || o.m_type == "UQ")
      Replace(shown, KeyOrIndexPreview(o.m_parentId, itemCaption, parentCaption));
    else if (o.m_type == "C ")
      Replace(shown, CheckConstraintPreview(o.m_objectId, itemCaption));
    else if (o.m_type == "F ")
      Replace(shown, ForeignKeyPreview(o.m_objectId, itemCaption));
  }
  return shown;
}

std::vector<CString> DefinitionRows(const CString& text) {
  std::vector<CString> rows;
  for (DefinitionLine& line : DefinitionLines(text)) rows.push_back(std::move(line.text));
  return rows;
}

ListPreview CheckConstraintPreview(int64_t constraintId, const CString& name) {
  // Stays empty when no object has this id; the statement is built all the same.
  QualifiedName tableName;
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == constraintId) {
      tableName = QualifiedNameOfId(o.m_parentId);
      break;
    }
  CString text = CheckConstraintText(constraintId);
  return OneRow("DDL For Check Constraint", CheckConstraintStatement(tableName, name, text, StatementStyle::kPreview));
}

ListPreview ForeignKeyPreview(int64_t keyId, const CString& name) {
  if (g_Is2000) return OneRow("DDL For Foreign Key", NotReadFrom2000("Foreign Key", name, "its columns are"));
  // Must run before ForeignKeyStatement, which is handed no columns and relies on g_ParentColumns
  // and g_ReferencedColumns as this call leaves them.
  QualifiedName tableName = CollectForeignKeyColumns(keyId);
  return OneRow("DDL For Foreign Key", ForeignKeyStatement(tableName, name, StatementStyle::kPreview));
}

ListPreview KeyOrIndexPreview(int64_t tableId, const CString& name, const CString& parentCaption) {
  KeyOrIndexTarget target = FindKeyOrIndexTarget(tableId, name);
  KeyForm form = KeyFormOf(target.keyType, CaptionBeginsWith(parentCaption, "Indexes"));
  if (form == KeyForm::kNone) {
    ListPreview emptied;
    emptied.change = ListPreview::Change::kEmptied;
    return emptied;
  }
  // Indexed by the KeyForm value, as is kWhat below, so both must follow the order of that enum.
  // The empty first entry holds the place of kNone, which has already returned.
  static const char* const kCaptions[] = {"", "DDL For Primary Key", "DDL For Unique Key", "DDL For Indexes"};
  if (g_Is2000) {
    static const char* const kWhat[] = {"", "Primary Key", "Unique Key", "Index"};
    return OneRow(kCaptions[static_cast<int>(form)], NotReadFrom2000(kWhat[static_cast<int>(form)], name, "its columns are"));
  }
  CString head = KeyStatementHead(form, target.tableName, name, target.status, StatementStyle::kPreview);
  KeyColumnText columns = CollectKeyColumns(tableId, target.indexId, form == KeyForm::kIndex, StatementStyle::kPreview);
  return OneRow(kCaptions[static_cast<int>(form)], KeyStatement(head, columns));
}
