// A model of the server that Import.bat's sqlcmd lines talk to, for the statement forms a saving writes.
// It keeps databases, schemas, tables with typed columns, primary keys, unique keys, indexes and foreign
// keys; a table or constraint named [schema].[name] is of that schema, one named [name] of dbo. It
// refuses what a server would refuse: a statement it cannot parse (the whole script then runs nothing),
// a database name that cannot name a data file, a Use of a database that does not exist, a Create
// Schema that is not the first statement of its batch or names a schema that exists, a table of a
// schema that does not exist, a NULL in a NOT NULL column, a duplicate key, a row whose parent row is
// missing once the foreign key exists, a string or binary value longer than its column, a datetime
// literal the session's date format does not read, a constraint that the rows already violate or whose
// columns do not fit. A script read without the ANSI code page it was written in, or a module with
// double-quoted names run without quoted identifiers, is refused as well. The session's date format
// starts day-first, as for a login of a British, German or French language; strings compare as under a
// case-insensitive collation. Check expressions are not evaluated; of a module's text only its names
// are read: a view or function that names a module not yet created is refused, as the server binds
// them when it creates them. sqlcmd's GO lines end the batches, and a batch larger than the server
// takes is refused whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ReplayServer {
 public:
  // A statement the server refused, or an object it did not create.
  struct Refusal {
    std::string script;  // relative to the output folder
    std::string what;    // "row of [t]", "constraint [k]", "table [t]", "module x.sql", "script"
    std::string reason;
  };

  // Runs one sqlcmd command line (the batch file's line) whose script is at scriptPath.
  void RunCommand(const std::string& commandLine, const std::string& scriptPath, const std::string& shownName);

  int rowsInserted = 0;
  int rowsRefused = 0;
  int modulesCreated = 0;
  int checksLeftOut = 0;  // comment lines standing for a check constraint
  std::vector<Refusal> refusedRows;     // the first few refused rows, with their reasons
  std::vector<Refusal> notCreated;      // every table, constraint, index and module not created

  // The values a column holds, in the order the rows arrived, in the form the server compares them: a
  // datetime as "yyyy-mm-dd hh:mm:ss.fff", a number in its shortest form, a string folded to lower case
  // without trailing blanks, binary as upper-case hexadecimal, a sql_variant as its type, a blank and
  // its value in the form of that type; "NULL" for NULL. Empty when there is
  // no such table or column.
  std::vector<std::string> StoredValues(const std::string& database, const std::string& table,
                                        const std::string& column, const std::string& schema = "dbo") const;

  ~ReplayServer();
  ReplayServer();

 private:
  // A module's batch that the server takes: created, unless a view or function names an object that
  // does not exist yet (which the model learns when that object is created).
  void CreateModule(const std::u16string& body, const std::string& script, const std::string& database);

  struct State;
  std::unique_ptr<State> m_state;
};
