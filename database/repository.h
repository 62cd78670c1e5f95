// The catalog of repositories and the tables of one repository on the connected data source.
// A catalog is a table of one text column, REPNAME, with a row per repository; a repository owns
// seven tables named after it (database/repository_tables.h). Every value travels as a bound
// parameter and every name in identifier quotes. Each change is one transaction: committed
// whole, or rolled back with nothing changed.
#pragma once

#include "database/imex_session.h"
#include "database/odbc_session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr uint16_t kRepositoryNameWidth = 20;

class RepositoryCatalog {
public:
    RepositoryCatalog(OdbcSession& session, std::string name) : session_(session), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    TableState Exists() { return session_.TableExists(name_); }
    // Creates the catalog table; on a failure nothing is left of it.
    bool Create();
    // The repository names of the catalog, in its order; none when they could not be read.
    std::optional<std::vector<std::string>> Names();
    // Whether the catalog has a row for the repository (Error when that could not be asked).
    TableState Holds(const std::string& repository);
    bool Add(const std::string& repository);
    bool Remove(const std::string& repository);

private:
    ImexColumnList Columns(const std::string& value = std::string()) const;
    DbCondition NameIs(const std::string& repository) const;

    OdbcSession& session_;
    std::string name_;
};

// The tables of a repository that exist already (none when a test failed).
std::optional<std::vector<std::string>> ExistingRepositoryTables(OdbcSession& session, const std::string& repository);
// Creates the seven tables from the session's column lists in one transaction; on a failure the
// tables made are dropped again and failedTable names the table that could not be made.
bool CreateRepositoryTables(OdbcSession& session, ImexSession& lists, const std::string& repository,
                            std::string& failedTable);
// Drops the seven tables; a failure of one does not stop the others.
void DropRepositoryTables(OdbcSession& session, const std::string& repository);
// Reads the columns of the seven tables into the session's lists and sets the key-field table
// from them: true when every table is there with its keys. On false the lists are freed.
bool ReadRepositoryTables(OdbcSession& session, ImexSession& lists, const std::string& repository);
// The project ids of the repository (its project table's key column); none on a failure.
std::optional<std::vector<std::string>> RepositoryProjectIds(OdbcSession& session, ImexSession& lists,
                                                             const std::string& repository);
// 1 the resource table holds a row, 0 it holds none, -1 it could not be read.
int16_t RepositoryHoldsResources(OdbcSession& session, ImexSession& lists, const std::string& repository);
// Deletes the rows of a project from the seven tables inside the open transaction, which the
// caller ends: false at the first failure, failedTable naming the table.
bool DeleteProjectRows(OdbcSession& session, const std::string& repository, const std::string& projectKey,
                       std::string& failedTable);
// Deletes every resource of the repository and commits; rolled back on a failure.
bool DeleteRepositoryResources(OdbcSession& session, const std::string& repository);

// ---- The repository commands, with their messages ----

// Whether a name can be a catalog (limit CatalogNameLimit) or a repository (RepositoryNameLimit);
// a name that cannot is refused with a message naming it.
bool AcceptRepositoryName(const std::string& name, std::size_t limit);

// The column lists of a repository still to be made: from the database field lists.
void BuildNewRepositoryLists(ImexSession& lists);

enum class RepositoryOpening : int16_t {
    Open,          // its tables are read into the lists
    NotInCatalog,  // the lists are those of a repository still to be made
    Removed,       // the catalog named it but its tables were gone: its row is removed
    Unusable,      // its tables do not fit the fields (reported); the lists are freed
    Error,         // a test failed (reported); nothing was changed
};
// What the two tests of an opening make of a repository: whether the catalog lists it, and
// whether its project table is there (asked only when it is listed).
RepositoryOpening OpeningOf(TableState listed, TableState tables);
RepositoryOpening OpenRepository(OdbcSession& session, ImexSession& lists, RepositoryCatalog& catalog,
                                 const std::string& repository);

enum class RepositoryCreation : int16_t { Created, Refused, Failed };
// Makes the seven tables and the catalog's row. Refused (reported, nothing changed) for a name
// that cannot be a repository, two columns of one table with one name, or any of the seven
// tables already there, whoever made it; Failed (reported) leaves nothing made.
RepositoryCreation CreateRepository(OdbcSession& session, ImexSession& lists, RepositoryCatalog& catalog,
                                    const std::string& repository);

// Deletes a project's rows in one transaction, reported and rolled back on a failure.
bool DeleteProjectFromRepository(OdbcSession& session, const std::string& repository, const std::string& projectKey);
// The same for every resource of the repository.
bool DeleteResourcesFromRepository(OdbcSession& session, const std::string& repository);
