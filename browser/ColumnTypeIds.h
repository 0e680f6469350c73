// The system type ids that the record decoders treat specially.
#pragma once

#include <cstdint>

// Each id is compared directly with a column's m_typeId, and some also with the first byte of a
// sql_variant value, so the numbers must stay those stored in the data file.
constexpr uint8_t kTypeImage = 34;
constexpr uint8_t kTypeText = 35;
constexpr uint8_t kTypeUniqueIdentifier = 36;
constexpr uint8_t kTypeDate = 40;
// GridCellText shows nothing for this type, while kTypeDate has no case there and goes to the
// formatter with its declared length.
constexpr uint8_t kTypeTime = 41;
constexpr uint8_t kTypeTinyInt = 48;
constexpr uint8_t kTypeSmallInt = 52;
constexpr uint8_t kTypeInt = 56;
constexpr uint8_t kTypeSmallDateTime = 58;
constexpr uint8_t kTypeReal = 59;
constexpr uint8_t kTypeMoney = 60;
constexpr uint8_t kTypeDateTime = 61;
constexpr uint8_t kTypeFloat = 62;
constexpr uint8_t kTypeSqlVariant = 98;
constexpr uint8_t kTypeNtext = 99;
constexpr uint8_t kTypeBit = 104;
constexpr uint8_t kTypeDecimal = 106;
constexpr uint8_t kTypeNumeric = 108;
constexpr uint8_t kTypeSmallMoney = 122;
constexpr uint8_t kTypeBigInt = 127;
constexpr uint8_t kTypeVarbinary = 165;
constexpr uint8_t kTypeVarchar = 167;
constexpr uint8_t kTypeBinary = 173;
constexpr uint8_t kTypeChar = 175;
constexpr uint8_t kTypeTimestamp = 189;
constexpr uint8_t kTypeNvarchar = 231;
constexpr uint8_t kTypeNchar = 239;
constexpr uint8_t kTypeClr = 240;  // a CLR type: hierarchyid, geometry, geography or one the database defined
constexpr uint8_t kTypeXml = 241;

// GridCellText2000 asks this before it requires a located value, so these types show their fixed
// text without one.
inline bool IsTextPointerType(uint8_t type) { return type == kTypeText || type == kTypeNtext || type == kTypeImage; }
