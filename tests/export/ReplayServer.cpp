/*
 * Plays sqlcmd and the server for one script at a time, against in-memory databases that last as
 * long as the ReplayServer. RunCommand cuts the script into lines, batches and statements and
 * checks a batch's statements before running them, because a syntax error stops the whole batch;
 * Runner then runs them one by one, and a refused one does not stop the next. Scripts under
 * Programmability/ go another way: each batch after the first is one module, which CreateModule
 * judges by the names in its text. The order of the calls matters, since each script meets the
 * tables, keys and modules that earlier ones left.
 */
#include "tests/export/ReplayServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/CodePage.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplaySqlText.h"
#include "tests/support/Fixtures.h"

using namespace replay_sql;

namespace {
// Limits only the list of examples; rowsRefused goes on counting past it.
constexpr size_t kRefusedRowsKept = 20;
// 65536 * 4096 = 268,435,456 bytes, compared with the UTF-16 size of a batch that RunCommand adds
// up line by line.
constexpr size_t kLargestBatchBytes = size_t{65536} * 4096;
// The leading \x01 keeps a NULL apart from a value written as the text NULL.
const std::string kNullMark("\x01NULL", 5);

// A statement refused; the text says why.
struct Refused {
  std::string reason;
};
// A column as Create Table declares it. Admit also fills a temporary one to stand for the type of
// a cast or of a bare sql_variant literal.
struct Column {
  std::string name;
  std::string type;  // lower case
  int size = 0;      // declared length; -1 max; 0 none
  int precision = 0, scale = 0;
  bool notNull = false;
};

bool IsCharacterType(const std::string& t) {
  return t == "char" || t == "varchar" || t == "nchar" || t == "nvarchar" || t == "text" || t == "ntext";
}
// The CLR types take their values as the bytes of their serialized form.
bool IsBinaryType(const std::string& t) {
  return t == "binary" || t == "varbinary" || t == "image" || t == "hierarchyid" || t == "geometry" || t == "geography";
}
bool IsNumericType(const std::string& t) {
  return t == "tinyint" || t == "smallint" || t == "int" || t == "bigint" || t == "bit" || t == "decimal" ||
         t == "numeric" || t == "money" || t == "smallmoney" || t == "float" || t == "real";
}
// The old large types, xml and anything declared max cannot be part of a key or be an index's key
// column; ColumnList asks this only when it is called for a key.
bool IsKeyableType(const Column& c) {
  if (c.type == "text" || c.type == "ntext" || c.type == "image" || c.type == "xml") return false;
  return c.size != -1;
}

const std::set<std::string>& KnownTypes() {
  static const std::set<std::string> types = {
      "bigint", "binary", "bit", "char", "date", "datetime", "datetime2", "datetimeoffset", "decimal", "float",
      "image", "int", "money", "nchar", "ntext", "numeric", "nvarchar", "real", "smalldatetime", "smallint",
      "smallmoney", "sql_variant", "text", "time", "timestamp", "tinyint", "uniqueidentifier", "varbinary",
      "varchar", "xml", "hierarchyid", "geometry", "geography"};
  return types;
}

// A primary key, unique constraint or unique index. All three are kept alike, so each can serve as
// the target of a foreign key.
struct UniqueKey {
  std::string name;
  std::vector<size_t> columns;
  bool primary = false;
  // Holds the KeyOf text of each row in the table, so a duplicate is found by lookup. AddUnique
  // fills it from the rows already there, and Insert adds to it only after a row has passed its
  // checks; it must stay in step with rows.
  std::set<std::string> keys;
};

// The two column lists are paired by position: columns indexes this table and referencedColumns
// the parent. The parent is kept by name and looked up again at each insert.
struct ForeignKey {
  std::string name;
  std::vector<size_t> columns;
  ObjectName referenced;
  std::vector<size_t> referencedColumns;
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // per column the compared form, kNullMark for NULL
  std::vector<UniqueKey> uniques;
  std::vector<ForeignKey> foreignKeys;
  // Index names are unique within their table only. Primary and unique keys put their names here
  // too, besides claiming them in the database's objectNames.
  std::set<std::string> indexNames;
  bool hasPrimaryKey = false;
};

struct Database {
  std::map<std::string, Table> tables;  // by ObjectKey
  std::set<std::string> objectNames;    // tables and constraints share one namespace in each schema
  std::set<std::string> modules;         // lower case: the modules created
  std::set<std::string> refusedModules;  // lower case: those refused, and not created since
  // Lower case: those that every new database has, then those made by Create Schema.
  std::set<std::string> schemas = {"dbo",          "guest",          "information_schema", "sys",
                                   "db_owner",     "db_accessadmin", "db_securityadmin",   "db_ddladmin",
                                   "db_backupoperator", "db_datareader", "db_datawriter", "db_denydatareader",
                                   "db_denydatawriter"};
};

// Each part is ended by \x1f so that the parts cannot run together: the rows (a, bc) and (ab, c)
// would otherwise both give abc. A NULL goes in as kNullMark and equals another NULL, so a unique
// key takes just one such row, as on SQL Server.
std::string KeyOf(const std::vector<std::string>& row, const std::vector<size_t>& columns) {
  std::string key;
  for (size_t c : columns) key += row[c] + '\x1f';
  return key;
}

// Only A to Z are folded; other letters keep their case, so names that differ in the case of an
// accented letter count as different.
std::string LowerName(const std::string& name) {
  std::string out = name;
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

// The key of a schema's object: its schema and name, compared without case.
std::string ObjectKey(const std::string& schema, const std::string& name) {
  return LowerName(schema) + '\x1f' + LowerName(name);
}
std::string ObjectKey(const ObjectName& object) { return ObjectKey(object.schema, object.name); }
}  // namespace

// A module the server created: a view or function is bound to the objects it names, so one that named
// an object created only after it was in truth refused.
struct CreatedModule {
  std::string database;  // lower case
  std::string name;      // lower case
  std::string script;
  // True for views and functions. Procedures and triggers may name what does not exist yet, so
  // they are not refused for it.
  bool bindsNames = false;
  // Filled from all the name tokens, so SQL words, columns and aliases are in here as well; they
  // have an effect only where a module bears the same name.
  std::set<std::string> named;       // the lower-case names of its text but its own
  // Looked up among the modules alone, so table names and SQL words stand here too. They matter
  // once a module of that name is created or refused.
  std::set<std::string> unresolved;  // those that named no object when it was created
  // A refused module is flagged and stays in the list, because CreateModule works with positions
  // in that list.
  bool refused = false;
};

struct ReplayServer::State {
  std::map<std::string, Database> databases;  // by lower-case name
  // Runs on through all scripts and databases, so that each timestamp value handed out differs
  // from the ones before.
  int timestampSeed = 0;
  std::vector<CreatedModule> modules;
};

// Naming the key creates an empty master, the database in which a Session starts; without it
// Current() would find nothing until a Use had succeeded.
ReplayServer::ReplayServer() : m_state(new State) { m_state->databases["master"]; }
ReplayServer::~ReplayServer() = default;

// Returns the compared forms that Admit made, not the values as written: 'Abc ' put into a varchar
// column comes back as abc, and 0xab in a varbinary column as AB. An unknown database, table or
// column gives an empty list, the same as a table without rows.
std::vector<std::string> ReplayServer::StoredValues(const std::string& database, const std::string& table,
                                                    const std::string& column, const std::string& schema) const {
  std::vector<std::string> values;
  auto db = m_state->databases.find(LowerName(database));
  if (db == m_state->databases.end()) return values;
  auto t = db->second.tables.find(ObjectKey(schema, table));
  if (t == db->second.tables.end()) return values;
  for (size_t c = 0; c < t->second.columns.size(); ++c) {
    if (LowerName(t->second.columns[c].name) != LowerName(column)) continue;
    for (const auto& row : t->second.rows) values.push_back(row[c] == kNullMark ? "NULL" : row[c]);
  }
  return values;
}

namespace {
// One sqlcmd session: its options, its current database and date format.
struct Session {
  std::string script;  // shown name
  bool quotedIdentifiers = false;
  // A script without a Use statement would therefore work in master.
  std::string database = "master";
  // RunCommand makes a new Session for each script, so a format set by one script does not carry
  // over: a script that depends on another order must set it itself.
  std::string dateFormat = "dmy";
};

// Serves one script. It holds only references, so the server's state and the session must outlive
// it, and what it changes in the databases stays for later scripts.
class Runner {
 public:
  Runner(ReplayServer& server, std::map<std::string, Database>& databases, int& seed, Session& session)
      : m_server(server), m_databases(databases), m_seed(seed), m_session(session) {}

  Database* Current() {
    auto it = m_databases.find(LowerName(m_session.database));
    return it == m_databases.end() ? nullptr : &it->second;
  }
  // The reference stays valid while other tables are added, since a std::map does not move its
  // elements. AlterTable relies on this kind of reference for the child and the parent table at
  // once.
  Table& TableNamed(const ObjectName& name) {
    Database* db = Current();
    if (!db) throw Refused{"no database"};
    auto it = db->tables.find(ObjectKey(name));
    if (it == db->tables.end()) throw Refused{"no table " + name.Shown()};
    return it->second;
  }
  static size_t ColumnIndex(const Table& t, const std::string& name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
      if (LowerName(t.columns[i].name) == LowerName(name)) return i;
    throw Refused{"no column [" + name + "]"};
  }
  // The insert into the set is both the test and the claim. Current() must not be null here:
  // CreateTable checks it first, and AlterTable has already been through TableNamed.
  void ClaimObjectName(const ObjectName& name) {
    if (!Current()->objectNames.insert(ObjectKey(name)).second)
      throw Refused{"there is already an object named " + name.Shown() + " in the database"};
  }

  // The compared form of a value for its column, checking that the column takes it. A sql_variant
  // keeps the type of its value: the CAST's, else the type the server gives the bare literal (varchar,
  // int, numeric, float, varbinary), and compares as "type value".
  std::string Admit(const Column& col, const Value& v) {
    // A cast value is checked twice: as the type it is cast to, then, unless the column is a
    // sql_variant, against the column itself. An error in either refuses the row.
    if (!v.castType.empty()) {
      Column as;
      as.name = col.name;
      as.type = v.castType;
      as.size = v.castSize.size;
      as.precision = v.castSize.precision;
      as.scale = v.castSize.scale;
      if (!KnownTypes().count(as.type) || as.type == "timestamp") throw Refused{"cannot cast to " + as.type};
      Value inner = v;
      // Clearing the cast ends the recursion; with it still set, each call of Admit would come
      // back to this branch.
      inner.castType.clear();
      const std::string converted = Admit(as, inner);
      if (col.type == "sql_variant") return converted == kNullMark ? kNullMark : as.type + " " + converted;
      return Admit(col, inner);
    }
    if (col.type == "sql_variant" && v.kind != Value::kNull && v.kind != Value::kDefault) {
      const std::string text = Utf8(v.text);
      // The exponent is looked for before the point, because 1.5e3 has both and is a float. So
      // 1.5e3 is held as "float 1500", 2.50 as "numeric 2.5" and 7 as "int 7". The size of the
      // temporary column stays 0, which means no length check.
      std::string type = v.kind == Value::kString ? "varchar" : v.kind == Value::kBinary ? "varbinary"
                         : text.find_first_of("eE") != std::string::npos ? "float"
                         : text.find('.') != std::string::npos ? "numeric" : "int";
      Column as;
      as.name = col.name;
      as.type = type;
      return type + " " + Admit(as, v);
    }
    // The server makes these values itself. The branch stands before the NULL test below because
    // NULL or DEFAULT is accepted even where the timestamp column is Not Null.
    if (col.type == "timestamp") {
      if (v.kind != Value::kDefault && v.kind != Value::kNull)
        throw Refused{"an explicit value for the timestamp column [" + col.name + "]"};
      return std::to_string(++m_seed);
    }
    // DEFAULT means NULL here, since the Create Table form that is parsed has no place for a
    // column default.
    if (v.kind == Value::kDefault || v.kind == Value::kNull) {
      if (col.notNull) throw Refused{"NULL into the NOT NULL column [" + col.name + "]"};
      return kNullMark;
    }
    if (IsBinaryType(col.type)) {
      if (v.kind != Value::kBinary) throw Refused{"a " + std::string(v.kind == Value::kString ? "string" : "number") +
                                                  " into the binary column [" + col.name + "]"};
      // The text holds two hex digits for each byte, so 6 digits are 3 bytes and do not fit a
      // varbinary(2). Sizes 0 and -1 set no limit.
      if (col.size > 0 && v.text.size() / 2 > static_cast<size_t>(col.size))
        throw Refused{"binary data would be truncated in [" + col.name + "]"};
      std::string hex = Utf8(v.text);
      for (char& ch : hex) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Fixed-length binary is filled with zero bytes on the right: 0xAB in a binary(4) column is
      // held as AB000000, while varbinary keeps AB. Without this, equal stored keys would compare
      // as different.
      if (col.type == "binary") hex.resize(static_cast<size_t>(col.size) * 2, '0');
      return hex;
    }
    if (IsCharacterType(col.type) || col.type == "uniqueidentifier" || col.type == "xml") {
      // Trailing blanks go before the length test and the case is folded after it, so 'AB  ' fits
      // a varchar(2) and makes the same key as 'ab'. This follows a case-insensitive collation,
      // which also ignores blanks at the end.
      std::u16string text = v.text;
      while (!text.empty() && text.back() == u' ') text.pop_back();
      if (col.size > 0 && text.size() > static_cast<size_t>(col.size))
        throw Refused{"string data would be truncated in [" + col.name + "] (" + std::to_string(text.size()) + " > " +
                      std::to_string(col.size) + ")"};
      for (char16_t& ch : text) ch = Lower(ch);
      return Utf8(text);
    }
    if (col.type == "datetime" || col.type == "smalldatetime") {
      if (v.kind != Value::kString) throw Refused{"a non-string datetime in [" + col.name + "]"};
      std::string canonical;
      // The string is read in the session's date format, so the same literal may be accepted under
      // one Set Dateformat and refused under another. The canonical text makes different spellings
      // of one moment compare equal.
      if (!ReadDatetime(v.text, m_session.dateFormat, col.type == "smalldatetime", canonical))
        throw Refused{"the " + col.type + " '" + Utf8(v.text) + "' is out of range in date format " +
                      m_session.dateFormat + " ([" + col.name + "])"};
      return canonical;
    }
    if (IsNumericType(col.type)) {
      std::string text = Utf8(v.text);
      char* end = nullptr;
      long double x = std::strtold(text.c_str(), &end);
      while (end && *end == ' ') ++end;
      // The test for an empty text is needed: strtold reads nothing from it and leaves end on the
      // closing zero, which would otherwise pass as the number 0. Blanks after the number are
      // allowed.
      if (text.empty() || *end != 0) throw Refused{"'" + text + "' is not a number for [" + col.name + "]"};
      // A hi of 0 means that no range is checked, as for bigint, decimal and float.
      long double lo = 0, hi = 0;
      if (col.type == "tinyint") lo = 0, hi = 255;
      if (col.type == "smallint") lo = -32768, hi = 32767;
      if (col.type == "int") lo = -2147483648.0L, hi = 2147483647.0L;
      // A bit turns any number but 0 into 1 before the range test, so 5 is held as 1 and is not an
      // overflow.
      if (col.type == "bit") lo = -1e300L, hi = 1e300L, x = x != 0;
      if (hi != 0 && (x < lo || x > hi)) throw Refused{"arithmetic overflow in [" + col.name + "]"};
      char out[64];
      // One form for each number: 1.50, 1.5 and 15e-1 all become 1.5, so that keys and foreign
      // keys compare by value and not by spelling.
      std::snprintf(out, sizeof out, "%.15Lg", x);
      return out;
    }
    return Utf8(v.text);  // date, time and the rest: as written
  }

  void Run(const std::u16string& statement) {
    Cursor c(statement);
    std::u16string first = c.Word();
    if (SameWord(first, "USE")) {
      std::string name = c.Peek() == u'[' ? c.Name() : Utf8(c.Word());
      if (!c.AtEnd() && c.Peek() != 0) throw SyntaxError{"text after Use"};
      if (!m_databases.count(LowerName(name))) {
        // Stays set for the rest of the script. Later statements other than Use are then refused,
        // so that they do not create tables or rows in master, the database still current.
        m_useFailed = true;
        throw Refused{"database [" + name + "] does not exist"};
      }
      m_session.database = name;
      return;
    }
    if (m_useFailed) throw Refused{"the script's database was not made current"};
    if (SameWord(first, "SET")) {
      c.ExpectWord("DATEFORMAT");
      std::string format = LowerName(Utf8(c.Word()));
      static const std::set<std::string> formats = {"mdy", "dmy", "ymd", "ydm", "myd", "dym"};
      if (!formats.count(format)) throw SyntaxError{"an unknown date format"};
      m_session.dateFormat = format;
      return;
    }
    if (SameWord(first, "CREATE")) {
      if (c.TakeWord("DATABASE")) return CreateDatabase(c);
      if (c.TakeWord("TABLE")) return CreateTable(c);
      if (c.TakeWord("SCHEMA")) return CreateSchema(c);
      bool unique = c.TakeWord("UNIQUE");
      if (c.TakeWord("INDEX")) return CreateIndex(c, unique);
      throw SyntaxError{"an unknown Create"};
    }
    if (SameWord(first, "ALTER")) {
      c.ExpectWord("TABLE");
      return AlterTable(c);
    }
    if (SameWord(first, "INSERT")) return Insert(c);
    throw SyntaxError{"an unknown statement " + Utf8(first)};
  }

  // Checks the statement's form before anything of its batch runs; throws SyntaxError.
  void Parse(const std::u16string& statement) {
    // The statements are parsed again when they run; here only what makes a whole batch fail.
    Cursor c(statement);
    std::u16string first = c.Word();
    static const char* const known[] = {"USE", "SET", "CREATE", "ALTER", "INSERT"};
    bool ok = false;
    for (const char* k : known) ok = ok || SameWord(first, k);
    if (!ok) throw SyntaxError{"an unknown statement " + Utf8(first)};
    if (SameWord(first, "ALTER")) {
      // Only a to z are changed, unit for unit, so a position found in upper is also valid in
      // statement.
      std::u16string upper;
      for (char16_t ch : statement) upper += static_cast<char16_t>(ch >= u'a' && ch <= u'z' ? ch - 32 : ch);
      size_t check = upper.rfind(u" CHECK ");
      if (check != std::u16string::npos && upper.find(u"FOREIGN KEY") == std::u16string::npos) {
        // 7 is the length of " CHECK ". The last occurrence is taken, and only blanks after it
        // mean that the expression is lacking.
        std::u16string expr = statement.substr(check + 7);
        if (expr.find_first_not_of(u' ') == std::u16string::npos) throw SyntaxError{"Check without an expression"};
      }
    }
    if (SameWord(first, "INSERT")) {
      // A second cursor reads the whole row, since one malformed value makes the server turn down
      // all the rows of the batch, not just its own.
      Cursor v(statement);
      v.Word();
      v.ExpectWord("INTO");
      v.QualifiedName();
      v.ExpectWord("VALUES");
      v.Expect(u'(');
      do ParseValue(v);
      while (v.Take(u','));
      v.Expect(u')');
      if (v.Peek() != 0) throw SyntaxError{"text after the values"};
    }
  }

  // RunCommand reads this too: a module is not created when the script's Use failed.
  bool m_useFailed = false;

 private:
  void CreateDatabase(Cursor& c) {
    std::string name = c.Name();
    // The server builds the data file's path from the name, so a name such as C:\DBS\SHOP.MDF
    // cannot be used as it is.
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos)
      throw Refused{"the data file path made from the database name [" + name + "] is not valid"};
    if (m_databases.count(LowerName(name))) throw Refused{"database [" + name + "] already exists"};
    m_databases[LowerName(name)];
  }

  void CreateSchema(Cursor& c) {
    std::string name = c.Name();
    if (c.Peek() != 0) throw SyntaxError{"text after the schema"};
    if (!Current()) throw Refused{"no database"};
    if (!Current()->schemas.insert(LowerName(name)).second) throw Refused{"there is already a schema [" + name + "]"};
  }

  // The table is built in a local and stored by the last step, so a refused statement leaves
  // neither a table nor a claimed name.
  void CreateTable(Cursor& c) {
    ObjectName name = c.QualifiedName();
    Table t;
    c.Expect(u'(');
    if (!c.Take(u')')) {
      do {
        Column col;
        col.name = c.Name();
        col.type = LowerName(Utf8(c.Word()));
        const TypeSize size = ParseTypeSize(c);
        col.size = size.size;
        col.precision = size.precision;
        col.scale = size.scale;
        // Each column must say Null or Not Null; a column that says neither is a syntax error.
        if (c.TakeWord("Not")) {
          c.ExpectWord("Null");
          col.notNull = true;
        } else {
          c.ExpectWord("Null");
        }
        if (!KnownTypes().count(col.type)) throw Refused{"cannot find data type " + col.type};
        // The limits are 8000 bytes, or 4000 characters for the two-byte types. A size of -1,
        // written max, is below both and is judged by the next test.
        if ((col.type == "varchar" || col.type == "char" || col.type == "binary" || col.type == "varbinary")
                ? col.size > 8000
                : (col.type == "nvarchar" || col.type == "nchar") ? col.size > 4000 : false)
          throw Refused{"the size of [" + col.name + "] exceeds the maximum"};
        if (col.size == -1 && (col.type == "char" || col.type == "nchar" || col.type == "binary"))
          throw Refused{"max is not a size of " + col.type};
        t.columns.push_back(col);
      } while (c.Take(u','));
      c.Expect(u')');
    }
    if (c.Peek() != 0) throw SyntaxError{"text after the columns"};
    if (!Current()) throw Refused{"no database"};
    if (!Current()->schemas.count(LowerName(name.schema)))
      throw Refused{"the schema [" + name.schema + "] does not exist"};
    ClaimObjectName(name);
    Current()->tables[ObjectKey(name)] = t;
  }

  // "(" [a], [b] DESC ... ")"; the columns of table t.
  std::vector<size_t> ColumnList(Cursor& c, const Table& t, bool forKey) {
    // Returns column positions in the order written, which KeyOf and the pairing of foreign key
    // columns depend on.
    std::vector<size_t> list;
    c.Expect(u'(');
    do {
      size_t i = ColumnIndex(t, c.Name());
      if (forKey && !IsKeyableType(t.columns[i]))
        throw Refused{"[" + t.columns[i].name + "] is of a type that is invalid for use as a key column"};
      // The direction is read and dropped, because only equality of keys is modelled. TakeWord for
      // ASC is tried only if DESC was not there.
      c.TakeWord("DESC") || c.TakeWord("ASC");
      list.push_back(i);
    } while (c.Take(u','));
    c.Expect(u')');
    return list;
  }

  // Takes the key by value and fills its set from the present rows. On a duplicate it throws
  // before the push_back, so the table never holds a half-filled key.
  void AddUnique(Table& t, UniqueKey key) {
    for (const auto& row : t.rows)
      if (!key.keys.insert(KeyOf(row, key.columns)).second)
        throw Refused{"the rows hold a duplicate key of [" + key.name + "]"};
    t.uniques.push_back(std::move(key));
  }

  void CreateIndex(Cursor& c, bool unique) {
    std::string name = c.Name();
    c.ExpectWord("On");
    ObjectName tableName = c.QualifiedName();
    Table& t = TableNamed(tableName);
    std::vector<size_t> columns = ColumnList(c, t, true);
    // Included columns may be of max size but not of the old large types, hence the call without
    // the key test and the check of its own.
    if (c.TakeWord("Include")) {
      std::vector<size_t> included = ColumnList(c, t, false);
      for (size_t i : included)
        if (t.columns[i].type == "text" || t.columns[i].type == "ntext" || t.columns[i].type == "image")
          throw Refused{"[" + t.columns[i].name + "] cannot be an included column"};
    }
    if (c.Peek() != 0) throw SyntaxError{"text after the index"};
    if (!t.indexNames.insert(LowerName(name)).second) throw Refused{"the table has an index named [" + name + "]"};
    // A plain index leaves only its name behind; a unique one also restricts later inserts.
    if (unique) {
      UniqueKey key;
      key.name = name;
      key.columns = columns;
      AddUnique(t, key);
    }
  }

  void AlterTable(Cursor& c) {
    ObjectName tableName = c.QualifiedName();
    c.ExpectWord("Add");
    c.ExpectWord("Constraint");
    // A constraint is an object of its table's schema.
    ObjectName name{tableName.schema, c.Name()};
    Table& t = TableNamed(tableName);
    if (c.TakeWord("Check")) {
      // The expression must be there but is not evaluated, neither against present rows nor at
      // later inserts. Only the constraint's name is claimed.
      if (c.Rest().find_first_not_of(u' ') == std::u16string::npos) throw SyntaxError{"Check without an expression"};
      ClaimObjectName(name);
      return;
    }
    if (c.TakeWord("Foreign")) {
      c.ExpectWord("Key");
      ForeignKey fk;
      fk.name = name.name;
      fk.columns = ColumnList(c, t, false);
      c.ExpectWord("References");
      fk.referenced = c.QualifiedName();
      // For a table that refers to itself, parent and t are the same object.
      Table& parent = TableNamed(fk.referenced);
      fk.referencedColumns = ColumnList(c, parent, false);
      if (c.Peek() != 0) throw SyntaxError{"text after the foreign key"};
      if (fk.columns.size() != fk.referencedColumns.size())
        throw Refused{"the foreign key's column lists differ in length"};
      for (size_t i = 0; i < fk.columns.size(); ++i)
        if (t.columns[fk.columns[i]].type != parent.columns[fk.referencedColumns[i]].type)
          throw Refused{"[" + t.columns[fk.columns[i]].name + "] is not of the type of the referenced column"};
      // Compared as sets, so the order of the columns does not matter: a parent key on (a, b) also
      // serves a reference to (b, a). A key on a alone, or on (a, b, c), does not.
      std::set<size_t> wanted(fk.referencedColumns.begin(), fk.referencedColumns.end());
      bool candidate = false;
      for (const UniqueKey& u : parent.uniques)
        candidate = candidate || std::set<size_t>(u.columns.begin(), u.columns.end()) == wanted;
      if (!candidate) throw Refused{"no primary or candidate key of " + fk.referenced.Shown() + " matches the columns"};
      for (const auto& row : t.rows)
        if (!ParentExists(parent, fk, row)) throw Refused{"the rows conflict with the foreign key"};
      // Claimed after all the checks, so a refused foreign key leaves its name free.
      ClaimObjectName(name);
      t.foreignKeys.push_back(fk);
      return;
    }
    UniqueKey key;
    key.name = name.name;
    if (c.TakeWord("Primary")) {
      c.ExpectWord("Key");
      key.primary = true;
    } else {
      c.ExpectWord("Unique");
    }
    key.columns = ColumnList(c, t, true);
    if (c.Peek() != 0) throw SyntaxError{"text after the key"};
    // A table takes one primary key, and only on columns declared Not Null.
    if (key.primary) {
      if (t.hasPrimaryKey) throw Refused{"the table has a primary key already"};
      for (size_t i : key.columns)
        if (!t.columns[i].notNull) throw Refused{"a primary key on the nullable column [" + t.columns[i].name + "]"};
    }
    if (t.indexNames.count(LowerName(name.name))) throw Refused{"the table has an index named [" + name.name + "]"};
    ClaimObjectName(name);
    AddUnique(t, key);
    // A key is backed by an index of its own name, so a later Create Index with that name on this
    // table must be refused.
    t.indexNames.insert(LowerName(name.name));
    t.hasPrimaryKey = t.hasPrimaryKey || key.primary;
  }

  // Compares the forms made by Admit, so 'ABC' in the child finds 'abc' in the parent. It goes
  // through the parent's rows one by one for each child row.
  static bool ParentExists(const Table& parent, const ForeignKey& fk, const std::vector<std::string>& row) {
    for (size_t i : fk.columns)
      if (row[i] == kNullMark) return true;  // a key with a NULL part is not checked
    for (const auto& p : parent.rows) {
      bool same = true;
      for (size_t i = 0; i < fk.columns.size() && same; ++i) same = p[fk.referencedColumns[i]] == row[fk.columns[i]];
      if (same) return true;
    }
    return false;
  }

  void Insert(Cursor& c) {
    c.ExpectWord("INTO");
    ObjectName tableName = c.QualifiedName();
    // Set before anything can be refused: WhatOf returns an empty text for an Insert, and the
    // report takes the table's name from here.
    m_lastTable = tableName.Shown();
    c.ExpectWord("VALUES");
    std::vector<Value> values;
    c.Expect(u'(');
    do values.push_back(ParseValue(c));
    while (c.Take(u','));
    c.Expect(u')');
    Table& t = TableNamed(tableName);
    // The statement names no columns, so each column needs a value in its place; a timestamp
    // column gets DEFAULT or NULL.
    if (values.size() != t.columns.size())
      throw Refused{"the number of values (" + std::to_string(values.size()) + ") does not match the table's " +
                    std::to_string(t.columns.size()) + " columns"};
    std::vector<std::string> row;
    for (size_t i = 0; i < values.size(); ++i) row.push_back(Admit(t.columns[i], values[i]));
    // Only a test. The keys are entered at the very end, so a row refused by a foreign key leaves
    // no key behind that would block a later row.
    for (const UniqueKey& u : t.uniques)
      if (u.keys.count(KeyOf(row, u.columns))) throw Refused{"a duplicate key of [" + u.name + "]"};
    // The row goes in before the foreign keys are checked so that it can be its own parent, such
    // as an employee who is their own manager. If a parent is missing, the row is taken out again.
    t.rows.push_back(row);
    for (const ForeignKey& fk : t.foreignKeys)
      if (!ParentExists(TableNamed(fk.referenced), fk, row)) {
        t.rows.pop_back();
        throw Refused{"no parent row for the foreign key [" + fk.name + "]"};
      }
    for (UniqueKey& u : t.uniques) u.keys.insert(KeyOf(row, u.columns));
    m_server.rowsInserted++;
  }

 public:
  std::string m_lastTable;

 private:
  ReplayServer& m_server;
  std::map<std::string, Database>& m_databases;
  int& m_seed;
  Session& m_session;
};

// The statements of a batch: one per line, a line that leaves a string literal open continuing on the
// next; comment lines and empty lines are not statements.
std::vector<std::u16string> BatchStatements(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> out;
  std::u16string pending;
  bool open = false;
  for (const std::u16string& line : lines) {
    pending = open ? pending + u"\r\n" + line : line;
    // An odd count of apostrophes means that a literal is still open. A doubled one adds two and
    // changes nothing: 'it''s' has four and is closed. A row with 'a on one line and b' on the
    // next has one, then two, and becomes one statement.
    open = std::count(pending.begin(), pending.end(), u'\'') % 2 != 0;
    if (open) continue;
    size_t first = pending.find_first_not_of(u" \t");
    if (first != std::u16string::npos && pending.compare(first, 2, u"--") != 0) out.push_back(pending);
  }
  // A literal that never closes is still handed on, so that its statement is judged and not
  // silently lost.
  if (open) out.push_back(pending);
  return out;
}

// A double quote outside comments and string literals: with quoted identifiers off the name it opens
// is read as a string, which the statements that name objects refuse.
bool HasDoubleQuotedName(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, u"--") == 0) {
      i = text.find(u'\n', i);
      if (i == std::u16string::npos) return false;
    } else if (text.compare(i, 2, u"/*") == 0) {
      i = text.find(u"*/", i + 2);
      if (i == std::u16string::npos) return false;
      // Steps onto the closing slash, which the loop's own increment then passes.
      ++i;
    } else if (text[i] == u'\'') {
      // A doubled apostrophe needs no care here: 'it''s' is read as two literals side by side,
      // which ends in the same place.
      i = text.find(u'\'', i + 1);
      if (i == std::u16string::npos) return false;
    } else if (text[i] == u'"') {
      return true;
    }
  }
  return false;
}

bool NamePartCharacter(char16_t c) {
  return Cursor::IsWordChar(c) || c == u'@' || c == u'#' || c == u'$' || c > 127;
}

// A name part of a module's text, outside comments and string literals.
struct Token {
  std::string text;  // lower case
  // Delimited words are never SQL words, so ModuleHeader accepts create and the kind only when
  // they are bare.
  bool bare = true;  // not delimited
  bool afterDot = false;
};

// Cuts a module's text into lower-case name parts: dbo.[Order Details] gives dbo, then order
// details marked afterDot. The mark is given only directly after the dot; anything in between
// clears it.
std::vector<Token> NameTokens(const std::u16string& s) {
  std::vector<Token> tokens;
  bool dot = false;
  for (size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    if (s.compare(i, 2, u"--") == 0) {
      size_t end = s.find(u'\n', i);
      i = end == std::u16string::npos ? s.size() : end;
      dot = false;
    } else if (s.compare(i, 2, u"/*") == 0) {
      int depth = 0;
      while (i < s.size()) {
        if (s.compare(i, 2, u"/*") == 0) ++depth, i += 2;
        else if (s.compare(i, 2, u"*/") == 0) { i += 2; if (--depth == 0) break; }
        else ++i;
      }
      dot = false;
    } else if (c == u'\'') {
      // The ++i inside the condition steps over the second of two apostrophes, so the loop stops
      // only at a lone one and 'it''s' stays one literal.
      for (++i; i < s.size(); ++i)
        if (s[i] == u'\'' && !(i + 1 < s.size() && s[i + 1] == u'\'' && ++i)) break;
      ++i;
      dot = false;
    } else if (c == u'[' || c == u'"') {
      const char16_t close = c == u'[' ? u']' : u'"';
      std::u16string part;
      for (++i; i < s.size(); ++i) {
        // A doubled closing mark stands for one such character in the name: [a]]b] gives a]b.
        if (s[i] != close) part += Lower(s[i]);
        else if (i + 1 < s.size() && s[i + 1] == close) part += s[++i];
        else break;
      }
      ++i;
      tokens.push_back({Utf8(part), false, dot});
      dot = false;
    } else if (NamePartCharacter(c)) {
      std::u16string part;
      while (i < s.size() && NamePartCharacter(s[i])) part += Lower(s[i++]);
      tokens.push_back({Utf8(part), true, dot});
      dot = false;
    } else {
      dot = c == u'.';
      ++i;
    }
  }
  return tokens;
}

// "CREATE VIEW|FUNCTION|PROC|PROCEDURE|TRIGGER name": the kind word and the name's last part, in lower
// case; empty when the text does not begin so.
std::pair<std::string, std::string> ModuleHeader(const std::vector<Token>& tokens) {
  if (tokens.size() < 3 || !tokens[0].bare || tokens[0].text != "create" || !tokens[1].bare) return {};
  const std::string& kind = tokens[1].text;
  if (kind != "view" && kind != "function" && kind != "proc" && kind != "procedure" && kind != "trigger") return {};
  // Follows the dotted parts to the last one, so create view dbo.V gives view and v. The schema is
  // left out.
  size_t last = 2;
  while (last + 1 < tokens.size() && tokens[last + 1].afterDot) ++last;
  return {kind, tokens[last].text};
}

// Names a statement for the report. An empty result means a row, which the refuse lambda in
// RunCommand counts and does not list as an object.
std::string WhatOf(const std::u16string& statement) {
  Cursor c(statement);
  std::u16string first = c.Word();
  try {
    if (SameWord(first, "INSERT")) return "";
    if (SameWord(first, "ALTER")) {
      c.Word();
      std::string table = c.QualifiedName().Shown();
      c.Word();
      c.Word();
      return "constraint [" + c.Name() + "] of " + table;
    }
    if (SameWord(first, "CREATE")) {
      std::u16string kind = c.Word();
      if (SameWord(kind, "UNIQUE")) kind = c.Word();
      return LowerName(Utf8(kind)) + " " + c.QualifiedName().Shown();
    }
  } catch (const SyntaxError&) {
  }
  // Reached by Use and Set, and by a Create or Alter whose name cannot be read. RunCommand
  // recognises Use and Set by the first letters of this text.
  return Utf8(statement.substr(0, 60));
}
}  // namespace

void ReplayServer::RunCommand(const std::string& commandLine, const std::string& scriptPath, const std::string& shownName) {
  Session session;
  session.script = shownName;
  // The options: -S server, -f code page, -I, -x, -i script.
  unsigned codePage = 0;
  {
    // Skips "sqlcmd ", so the line must begin with these 7 characters, as the lines passed on by
    // WalkBatch do.
    std::string rest = commandLine.substr(7);
    size_t i = 0;
    while (i < rest.size()) {
      while (i < rest.size() && rest[i] == ' ') ++i;
      // Reading stops at -i: the script's path comes as a parameter, and its name may hold blanks,
      // which would be split into options here.
      if (rest.compare(i, 3, "-i ") == 0) break;
      size_t end = rest.find(' ', i);
      std::string option = rest.substr(i, end - i);
      i = end == std::string::npos ? rest.size() : end + 1;
      if (option == "-I") session.quotedIdentifiers = true;
      if (option == "-f") {
        size_t e = rest.find(' ', i);
        codePage = static_cast<unsigned>(std::strtoul(rest.substr(i, e - i).c_str(), nullptr, 10));
        i = e == std::string::npos ? rest.size() : e + 1;
      }
      if (option == "-S") i = rest.find(' ', i) + 1;
    }
  }
  std::string bytes = ReadWholeFile(scriptPath);
  const bool isModule = shownName.find("Programmability/") == 0;
  // Pure ASCII reads the same under the ANSI code pages, so a wrong or absent -f matters only when
  // a byte of 0x80 or more is present.
  bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  std::u16string text = AnsiToUnicode(bytes.data(), bytes.size()).str();
  // sqlcmd reads a line up to an LF (a CR before it belongs to the line end), and takes a line that
  // holds GO alone, blanks around it, as the end of a batch.
  std::vector<std::u16string> lines;
  for (size_t start = 0;;) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    // Leaves out the CR before the LF: in "ab\r\n" the LF is at 3 and the line has 3 - 1 - 0 = 2
    // characters. The test end > start keeps an empty first line from looking at a character
    // before the text.
    lines.push_back(text.substr(start, end - (end > start && text[end - 1] == u'\r') - start));
    start = end + 1;
  }
  // One more batch than GO lines: a script that ends with GO has an empty last batch.
  std::vector<std::vector<std::u16string>> batches(1);
  std::vector<size_t> batchBytes(1, 0);
  for (const std::u16string& line : lines) {
    size_t first = line.find_first_not_of(u" \t");
    size_t last = line.find_last_not_of(u" \t");
    if (first != std::u16string::npos && SameWord(line.substr(first, last + 1 - first), "GO")) {
      batches.emplace_back();
      batchBytes.push_back(0);
    } else {
      batches.back().push_back(line);
      // Two units are added for the line end, whatever ended the line in the file.
      batchBytes.back() += (line.size() + 2) * 2;  // sent as UTF-16
    }
  }

  Runner runner(*this, m_state->databases, m_state->timestampSeed, session);
  auto refuse = [&](const std::string& what, const std::string& reason) {
    if (what.empty()) {
      ++rowsRefused;
      if (refusedRows.size() < kRefusedRowsKept) refusedRows.push_back({shownName, "row of " + runner.m_lastTable, reason});
    } else {
      notCreated.push_back({shownName, what, reason});
    }
  };
  const bool misread = beyondAscii && codePage != GetAnsiCodePage();

  for (size_t b = 0; b < batches.size(); ++b) {
    // The first batch of a module script holds its Use and runs as ordinary statements. It must
    // come first, because the checks below need the session's database.
    if (isModule && b > 0) {
      // A module's batch: its stored text, created as it stands.
      std::u16string body;
      for (const std::u16string& l : batches[b]) body += l + u"\n";
      size_t first = body.find_first_not_of(u" \t\r\n");
      if (first == std::u16string::npos) continue;
      std::string why;
      if (runner.m_useFailed || !runner.Current()) why = "the script's database was not made current";
      else if (misread) why = "the script was read in another code page than it was written in";
      else if (!session.quotedIdentifiers && HasDoubleQuotedName(body)) why = "quoted identifiers are off";
      if (why.empty()) CreateModule(body, shownName, session.database);
      else notCreated.push_back({shownName, "module " + shownName, why});
      continue;
    }
    std::vector<std::u16string> statements = BatchStatements(batches[b]);
    // Counted from the raw lines, since BatchStatements drops comment lines.
    for (const std::u16string& line : batches[b])
      if (line.find(u"-- Check constraint ") == 0) ++checksLeftOut;
    std::string syntax;
    // Starts at 1, as a Create Schema that comes first in its batch is allowed. One in a later
    // place stops the whole batch.
    for (size_t k = 1; k < statements.size() && syntax.empty(); ++k) {
      Cursor c(statements[k]);
      if (SameWord(c.Word(), "CREATE") && c.TakeWord("SCHEMA"))
        syntax = "CREATE SCHEMA must be the first statement in a query batch";
    }
    for (const std::u16string& s : statements) {
      if (!syntax.empty()) break;
      try {
        runner.Parse(s);
      } catch (const SyntaxError& e) {
        syntax = e.reason + " in: " + Utf8(s.substr(0, 80));
        break;
      }
    }
    if (syntax.empty() && misread) syntax = "the script was read in another code page than it was written in";
    // The server takes a batch of at most 65,536 network packets (of 4 KB by default).
    if (syntax.empty() && batchBytes[b] > kLargestBatchBytes) syntax = "the batch is larger than the server takes";
    // With syntax set, nothing of the batch runs, but the loop still goes through it so that each
    // row and object is reported with the reason.
    for (const std::u16string& s : statements) {
      if (!syntax.empty()) {
        Cursor c(s);
        if (SameWord(c.Word(), "INSERT")) {
          try {
            c.ExpectWord("INTO");
            // The Insert does not run, so its table's name is read here for the report.
            runner.m_lastTable = c.QualifiedName().Shown();
          } catch (const SyntaxError&) {
          }
        }
        std::string what = WhatOf(s);
        if (LowerName(what).rfind("use ", 0) != 0 && LowerName(what).rfind("set ", 0) != 0)
          refuse(what, "the batch did not run: " + syntax);
        continue;
      }
      try {
        runner.Run(s);
      } catch (const Refused& e) {
        std::string what = WhatOf(s);
        // A refused Use or Set creates no object of its own, so it is reported under the word
        // script.
        if (LowerName(what).rfind("use ", 0) == 0 || LowerName(what).rfind("set ", 0) == 0) what = "script";
        refuse(what, e.reason);
      } catch (const SyntaxError& e) {
        // Parse checks only part of the grammar, so an error in a Create Table, for instance,
        // first shows when it runs. It then counts against that statement alone.
        refuse(WhatOf(s), e.reason);
      }
    }
  }
  // A module script must have a batch after its first GO. One that holds just Use and GO has two
  // batches, the second empty; the loop above passes over it, and the next test reports it.
  if (isModule && batches.size() < 2) notCreated.push_back({shownName, "module " + shownName, "no module text"});
  else if (isModule && batches.size() == 2 && BatchStatements(batches[1]).empty() &&
           std::all_of(batches[1].begin(), batches[1].end(), [](const std::u16string& l) {
             return l.find_first_not_of(u" \t") == std::u16string::npos;
           }))
    notCreated.push_back({shownName, "module " + shownName, "no module text"});
}


void ReplayServer::CreateModule(const std::u16string& body, const std::string& script, const std::string& database) {
  Database& db = m_state->databases[LowerName(database)];
  const std::vector<Token> tokens = NameTokens(body);
  const auto [kind, name] = ModuleHeader(tokens);
  CreatedModule created;
  created.database = LowerName(database);
  created.name = name;
  created.script = script;
  created.bindsNames = kind == "view" || kind == "function";
  for (const Token& t : tokens) {
    // A recursive function names itself; without this its own name would count as unresolved.
    if (t.text == name) continue;
    created.named.insert(t.text);
    if (!db.modules.count(t.text)) created.unresolved.insert(t.text);
  }
  if (created.bindsNames)
    for (const std::string& n : created.unresolved)
      if (db.refusedModules.count(n)) {
        // The refusal is passed on: whatever names this module later is refused in its turn. If a
        // module of this name exists already, that one still serves, and the name is not marked.
        if (!name.empty() && !db.modules.count(name)) db.refusedModules.insert(name);
        notCreated.push_back({script, "module " + script, "invalid object name [" + n + "]"});
        return;
      }
  if (!name.empty()) {
    db.modules.insert(name);
    db.refusedModules.erase(name);
  }
  // Only provisional, since a later module may show that this one named something not yet created;
  // refuse then takes it off again.
  ++modulesCreated;
  std::vector<CreatedModule>& modules = m_state->modules;
  modules.push_back(created);
  // Without a readable header the module counts as created, but no other text can be matched to
  // it.
  if (name.empty()) return;

  auto refuse = [&](size_t i, const std::string& missing) {
    CreatedModule& m = modules[i];
    m.refused = true;
    --modulesCreated;
    notCreated.push_back({m.script, "module " + m.script, "invalid object name [" + missing + "]: created before it"});
    if (!m.name.empty()) {
      db.modules.erase(m.name);
      db.refusedModules.insert(m.name);
    }
  };
  // A view or function created before this module that named it was refused then; so, in turn, was each
  // one created after a refused one that named it (it bound to an object that did not exist).
  std::vector<size_t> gone;
  // Ends before the last entry, which is the module just added.
  for (size_t i = 0; i + 1 < modules.size(); ++i) {
    CreatedModule& m = modules[i];
    if (m.refused || !m.bindsNames || m.database != created.database || !m.unresolved.count(name)) continue;
    refuse(i, name);
    gone.push_back(i);
  }
  // Carries the refusals on until no more follow; the refused flag lets each module be taken only
  // once. If views A and B name each other, A is created with B unresolved. Creating B refuses A
  // above, and then B, which had bound to A, is refused here, so neither counts as created.
  while (!gone.empty()) {
    const size_t e = gone.back();
    gone.pop_back();
    if (modules[e].name.empty()) continue;
    for (size_t i = e + 1; i < modules.size(); ++i) {
      CreatedModule& m = modules[i];
      // Asks named and not unresolved: when m was created, the module refused here still counted
      // as existing, so its name was not among the unresolved ones.
      if (m.refused || !m.bindsNames || m.database != created.database || !m.named.count(modules[e].name)) continue;
      refuse(i, modules[e].name);
      gone.push_back(i);
    }
  }
}
