// The tables of a repository: a named set of seven tables (the repository name followed by the
// table's short tag) that hold projects, tasks, resources, links, assignments, distributions and
// calendars. Here: their names and the names a catalog and a repository may have, the columns
// of an existing table matched to the program's fields, the key-field table set from the key
// columns found, and the conditions that select the rows of one project.
#pragma once

#include "database/imex_session.h"
#include "database/odbc_session.h"

#include <cstdint>
#include <optional>
#include <string>

class ImexRecord;

// The longest catalog name, and the longest repository name (three less than the data
// source's table names, to leave room for the tag).
inline constexpr std::size_t kCatalogNameChars = 20;
inline constexpr std::size_t kRepositoryNameChars = 17;
std::size_t CatalogNameLimit(const OdbcSession& session);
std::size_t RepositoryNameLimit(const OdbcSession& session);

// Whether a name can be a catalog or a repository: an ASCII letter, then ASCII letters, digits
// and "_", at most limit characters. Names are quoted in every statement, so a name that is also
// an SQL word is a name like any other.
bool IsRepositoryIdentifier(const std::string& name, std::size_t limit);

// The table of a table code (2 to 8) in a repository; empty for another code.
std::string RepositoryTableName(const std::string& repository, int16_t tableCode);

// A column for every field that could be the key of a project, a task, a predecessor task or
// a resource, each as the external-key column that names it.
ImexColumnList ExtKeyColumnList();

// The columns of a repository table matched to fields: one per database column, in the
// table's order; a column no field matches is Skipped. None when the table cannot be described
// or its key columns do not fit the table.
std::optional<ImexColumnList> ReadRepositoryTable(OdbcSession& session, const std::string& repository,
                                                  int16_t tableCode);

// The key check of a database field list applied to a table's columns.
bool CheckColumnKeyStructure(const ImexColumnList& columns, ImexRecord& tableTemplate);
// The key-field table entries of the table (project, task or resource) from its first Key
// column.
void SetKeyFromColumns(const ImexColumnList& columns, ImexRecord& tableTemplate);
// The table, key-column and external-key-column names of every key-field table entry.
void SetRepositoryKeyNames(const std::string& repository);

// The condition that selects rows by a key-field table entry's value: for kind Key the
// column of the entry's key field, for ExtKey the column that holds the entry's key in other
// tables. The value is bound, never written into the statement.
DbCondition KeyCondition(int16_t keyIndex, const std::string& value, uint16_t kind);
