/*
 * Table-driven checks of the two lookups that turn a column's stored type into display text: type
 * id to name, and name plus stored length to the length shown. Each row is one case, and the
 * failure message carries its inputs so the row can be found.
 */
#include "reader/SqlTypes.h"

#include <gtest/gtest.h>

namespace {

_SYSCOLUMNS ColumnOfType(int typeId) {
  _SYSCOLUMNS column;
  column.m_typeId = static_cast<uint8_t>(typeId);
  return column;
}

// The last three rows are ids without a type, 255 being the largest the one-byte field holds; they
// expect the fallback text, not an empty name.
TEST(SqlTypes, TypeNameByIdTable) {
  const struct {
    int id;
    const char* name;
  } cases[] = {
      {34, "image"},      {35, "text"},          {36, "uniqueidentifier"}, {40, "date"},
      {41, "time"},       {42, "datetime2"},     {43, "datetimeoffset"},   {48, "tinyint"},
      {52, "smallint"},   {56, "int"},           {58, "smalldatetime"},    {59, "real"},
      {60, "money"},      {61, "datetime"},      {62, "float"},            {98, "sql_variant"},
      {99, "ntext"},      {104, "bit"},          {106, "decimal"},         {108, "numeric"},
      {122, "smallmoney"},{127, "bigint"},       {165, "varbinary"},       {167, "varchar"},
      {173, "binary"},    {175, "char"},         {189, "timestamp"},       {231, "nvarchar"},
      {239, "nchar"},     {241, "xml"},
      {0, "no such datatype exist"},  {37, "no such datatype exist"},  {255, "no such datatype exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetTypeName(ColumnOfType(c.id)).ToUtf8(), c.name) << "id " << c.id;
  }
}

TEST(SqlTypes, TypeNameLooksAtTheIdOnly) {
  _SYSCOLUMNS column = ColumnOfType(167);
  column.m_length = -1;
  column.m_scale = 9;
  column.m_name = "x";
  EXPECT_EQ(GetTypeName(column).ToUtf8(), "varchar");
}

// The n-types halve the stored length, so 100 gives 50 and 1 rounds down to 0, while -1 must pass
// through unhalved. Other names give 0, and the upper-case row pins that matching is
// case-sensitive.
TEST(SqlTypes, DisplayLengthTable) {
  const struct {
    const char* name;
    int16_t stored;
    int expected;
  } cases[] = {
      {"varchar", 50, 50},   {"char", -1, -1},     {"varchar", -1, -1},  {"char", 10, 10},
      {"nvarchar", 100, 50}, {"nchar", 20, 10},    {"nvarchar", -1, -1}, {"nchar", -1, -1},
      {"nchar", 1, 0},       {"nvarchar", 8000, 4000},
      {"binary", 16, 0},     {"varbinary", -1, 0}, {"int", 4, 0},        {"VARCHAR", 50, 0},
      {"no such datatype exist", 50, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDisplayLength(CString(c.name), c.stored), c.expected) << c.name << " " << c.stored;
  }
}

}  // namespace
