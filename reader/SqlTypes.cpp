// Type names by system type id, and the display length of the character types.
#include "reader/SqlTypes.h"

namespace {

struct TypeNameEntry {
  uint8_t id;
  const char* name;
};

// Searched from the top, so an id listed twice would give its first name. Type id 240 has no
// entry: GetTypeName returns its fallback text for such a column, and SystemClrTypeName supplies
// the name where it knows one.
const TypeNameEntry kTypeNames[] = {
    {34, "image"},          {35, "text"},         {36, "uniqueidentifier"}, {40, "date"},
    {41, "time"},           {42, "datetime2"},    {43, "datetimeoffset"},   {48, "tinyint"},
    {52, "smallint"},       {56, "int"},          {58, "smalldatetime"},    {59, "real"},
    {60, "money"},          {61, "datetime"},     {62, "float"},            {98, "sql_variant"},
    {99, "ntext"},          {104, "bit"},         {106, "decimal"},         {108, "numeric"},
    {122, "smallmoney"},    {127, "bigint"},      {165, "varbinary"},       {167, "varchar"},
    {173, "binary"},        {175, "char"},        {189, "timestamp"},       {231, "nvarchar"},
    {239, "nchar"},         {241, "xml"},
};

}  // namespace

CString GetTypeName(_SYSCOLUMNS column) {
  for (const TypeNameEntry& entry : kTypeNames) {
    if (entry.id == column.m_typeId) return CString(entry.name);
  }
  return CString("no such datatype exist");
}

CString SystemClrTypeName(const _SYSCOLUMNS& column) {
  // User type ids count only under type id 240; without this test another column with user type id
  // 128 would be called hierarchyid.
  if (column.m_typeId != 240) return CString();
  switch (column.m_userTypeId) {
    case 128: return CString("hierarchyid");
    case 129: return CString("geometry");
    case 130: return CString("geography");
    default: return CString();
  }
}

int GetDisplayLength(const CString& typeName, int16_t storedLength) {
  if (typeName == "varchar" || typeName == "char") return storedLength;
  if (typeName == "nvarchar" || typeName == "nchar") {
    // Halving -1 would truncate to 0, and the caller would then write no length instead of max. A
    // stored length of 100 gives 50.
    if (storedLength == -1) return -1;
    return storedLength / 2;  // two bytes per character; C++ division truncates toward zero
  }
  // Reached by names without a character length, such as int, and by GetTypeName's fallback text.
  return 0;
}
