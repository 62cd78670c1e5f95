/*
 * Creates, opens, reads and empties repositories, each being a set of seven tables plus one row in
 * a catalog table. Database work runs inside OnStatement, which lends it a statement, and
 * EndTransaction then commits or rolls back according to the result. DeleteProjectRows is the
 * exception: it leaves the transaction open for its caller to end. Opening a repository fills the
 * session's column lists from its tables, or builds new lists when there is no repository to read,
 * and creation takes its columns from those lists.
 */
#include "database/repository.h"

#include "core/res_message.h"
#include "core/string.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/repository_tables.h"

namespace {

constexpr uint16_t kNoRepositoryAccessId = 2682;
constexpr uint16_t kStatementForId = 2684;
constexpr uint16_t kDeleteFromId = 2692;
constexpr uint16_t kCatalogAddFailedId = 2693;
constexpr uint16_t kDuplicateColumnId = 2696;
constexpr uint16_t kDeleteFailedId = 5103;
constexpr uint16_t kCreateFailedId = 5105;
constexpr uint16_t kResourcesDeleteFailedId = 5107;
constexpr uint16_t kBadNameId = 5108;
constexpr uint16_t kTablesExistId = 5109;
constexpr uint16_t kExistenceUnknownId = 5110;

// The tables in the order they are made, dropped and emptied.
constexpr int16_t kCreationOrder[] = {imex_tables::Project,    imex_tables::Task, imex_tables::Resource,
                                      imex_tables::Assignment, imex_tables::Link, imex_tables::Distribution,
                                      imex_tables::Calendar};
// The tables that hold a project's rows, those that name it by its own key first.
constexpr int16_t kProjectRowTables[] = {imex_tables::Calendar,   imex_tables::Project, imex_tables::Task,
                                         imex_tables::Assignment, imex_tables::Link,    imex_tables::Distribution};

// Runs work on a statement of its own, which is popped again; false when none could be had.
template <class Work>
bool OnStatement(OdbcSession& session, Work&& work)
{
    // When the push fails there is nothing to pop, so work is not run and the caller sees the same
    // false as for failed work.
    if (!session.PushStatement())
        return false;
    const bool done = work();
    // Popping frees the statement; its failure has been reported and changes no data.
    static_cast<void>(session.PopStatement());
    return done;
}

// Ends the transaction: committed when done, else rolled back. True when done and committed.
bool EndTransaction(OdbcSession& session, bool done)
{
    // A commit that fails falls through to the rollback, so false means that the changes were not
    // kept, whether the work or the commit failed.
    if (done && session.Commit())
        return true;
    static_cast<void>(session.Rollback());  // a failed rollback has been reported; nothing more to do
    return false;
}

// Every value of the query's first column.
std::optional<std::vector<std::string>> ReadAll(OdbcSession& session, const std::string& table, ImexColumnList& columns,
                                                std::optional<DbCondition> condition = std::nullopt)
{
    // An empty vector means that the query found no rows, while nullopt means that it failed;
    // callers must keep the two apart.
    std::vector<std::string> values;
    const bool read = OnStatement(session, [&] {
        session.SetQuery(table, &columns, std::move(condition));
        for (;;) {
            const int16_t fetched = session.Fetch(columns);
            // A negative result is an error, zero is the end of the rows, and anything above zero
            // means that columns now holds the next row.
            if (fetched < 0)
                return false;
            if (fetched == 0)
                return true;
            values.push_back(columns.front().ValueText());
        }
    });
    // Even a plain read ends its transaction here, so none stays open behind it; rows already
    // collected are dropped if this fails.
    if (!EndTransaction(session, read))
        return std::nullopt;
    return values;
}

}  // namespace

// One column description serves to create the catalog table, to read it and to insert into it, so
// the three cannot drift apart. The value matters only for the insert.
ImexColumnList RepositoryCatalog::Columns(const std::string& value) const
{
    ImexColumn column;
    column.number = 1;
    column.name = "REPNAME";
    column.width = kRepositoryNameWidth;
    column.valueClass = imex_value_classes::Text;
    column.fieldKind = imex_kinds::Field;
    column.value = std::string();
    column.SetValue(value);
    return {column};
}

DbCondition RepositoryCatalog::NameIs(const std::string& repository) const
{
    DbCondition condition;
    condition.column = "REPNAME";
    condition.valueClass = imex_value_classes::Text;
    condition.width = kRepositoryNameWidth;
    condition.value = repository;
    return condition;
}

bool RepositoryCatalog::Create()
{
    const ImexColumnList columns = Columns();
    const bool made = OnStatement(session_, [&] { return session_.CreateTable(name_, columns); });
    if (EndTransaction(session_, made))
        return true;
    // Not every database undoes a table creation on rollback, so the table is also dropped
    // explicitly.
    static_cast<void>(session_.DropTable(name_));  // whatever was made goes; a failure is reported
    return false;
}

std::optional<std::vector<std::string>> RepositoryCatalog::Names()
{
    ImexColumnList columns = Columns();
    return ReadAll(session_, name_, columns);
}

TableState RepositoryCatalog::Holds(const std::string& repository)
{
    ImexColumnList columns = Columns();
    const std::optional<std::vector<std::string>> found = ReadAll(session_, name_, columns, NameIs(repository));
    // A failed query must not pass for Absent, because OpenRepository answers Absent by building
    // new column lists.
    if (!found)
        return TableState::Error;
    return found->empty() ? TableState::Absent : TableState::Exists;
}

bool RepositoryCatalog::Add(const std::string& repository)
{
    const ImexColumnList columns = Columns(repository);
    // The insert counts as done only when exactly one row was written; any other count is rolled
    // back.
    const bool added = OnStatement(
        session_, [&] { return session_.PrepareInsert(name_, columns) && session_.Execute(columns, nullptr) == 1; });
    return EndTransaction(session_, added);
}

bool RepositoryCatalog::Remove(const std::string& repository)
{
    const bool removed = OnStatement(session_, [&] {
        session_.SetQuery(name_, nullptr, NameIs(repository));
        // Zero deleted rows is a success too, so removing a name that the catalog does not hold
        // returns true.
        return session_.DeleteRows() >= 0;
    });
    return EndTransaction(session_, removed);
}

std::optional<std::vector<std::string>> ExistingRepositoryTables(OdbcSession& session, const std::string& repository)
{
    std::vector<std::string> existing;
    for (const int16_t code : kCreationOrder) {
        const std::string table = RepositoryTableName(repository, code);
        const TableState state = session.TableExists(table);
        // One unanswered test discards the whole list, since a partial or empty one would tell
        // CreateRepository that the names are free.
        if (state == TableState::Error)
            return std::nullopt;
        if (state == TableState::Exists)
            existing.push_back(table);
    }
    return existing;
}

// None of the seven tables may exist before the call: on failure all seven names are dropped, not
// just those made here. CreateRepository checks this first. After a failure failedTable holds the
// last table tried, even when only the commit failed.
bool CreateRepositoryTables(OdbcSession& session, ImexSession& lists, const std::string& repository,
                            std::string& failedTable)
{
    SetRepositoryKeyNames(repository);
    const bool made = OnStatement(session, [&] {
        for (const int16_t code : kCreationOrder) {
            failedTable = RepositoryTableName(repository, code);
            // A table without a column list in the session fails the whole creation, just as a
            // refused CreateTable does.
            const ImexColumnList* columns = lists.ColumnsOf(code);
            if (!columns || !session.CreateTable(failedTable, *columns))
                return false;
        }
        return true;
    });
    if (EndTransaction(session, made)) {
        failedTable.clear();
        return true;
    }
    DropRepositoryTables(session, repository);
    return false;
}

void DropRepositoryTables(OdbcSession& session, const std::string& repository)
{
    for (const int16_t code : kCreationOrder)
        static_cast<void>(session.DropTable(RepositoryTableName(repository, code)));  // each failure is reported
}

bool ReadRepositoryTables(OdbcSession& session, ImexSession& lists, const std::string& repository)
{
    ImexSettings* settings = GetImexSettings();
    bool complete = settings != nullptr;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        // After the first failure the loop goes on only to clear the remaining lists, without
        // asking the database again. If the third table cannot be read, the first two lists stay
        // filled until FreeColumnLists below.
        lists.Columns(code) = complete ? ReadRepositoryTable(session, repository, code) : std::nullopt;
        complete = complete && lists.Columns(code).has_value();
    }
    if (!complete) {
        lists.FreeColumnLists();
        return false;
    }
    // These three tables supply the key fields, which are taken from the columns just read, so
    // later key lookups such as the one in RepositoryProjectIds match this repository. The lists
    // can be dereferenced because complete guarantees that each was read.
    for (const int16_t code : {imex_tables::Project, imex_tables::Task, imex_tables::Resource})
        SetKeyFromColumns(*lists.ColumnsOf(code), *settings->TableTemplate(code));
    return true;
}

std::optional<std::vector<std::string>> RepositoryProjectIds(OdbcSession& session, ImexSession& lists,
                                                             const std::string& repository)
{
    const ImexColumnList* projects = lists.ColumnsOf(imex_tables::Project);
    // Entry 0 is the project's key field, the same index that DeleteProjectRows passes to
    // KeyCondition.
    const ImexKeyField* entry = KeyFieldEntry(0);
    if (!projects || !entry)
        return std::nullopt;
    const int16_t key = FindColumn(projects, entry->fieldId, imex_kinds::Key);
    if (key < 0)
        return std::nullopt;
    // A copy of the key column alone is queried, because ReadAll returns the first column; the
    // session's own project list is left untouched.
    ImexColumnList columns = {(*projects)[std::size_t(key)]};
    return ReadAll(session, RepositoryTableName(repository, imex_tables::Project), columns);
}

// Fetches at most one row, which is enough to answer: above 0 when the table has rows, 0 when it
// is empty, -1 when the list is missing or the query or its commit failed. The row is read into
// the session's own resource list.
int16_t RepositoryHoldsResources(OdbcSession& session, ImexSession& lists, const std::string& repository)
{
    ImexColumnList* resources = lists.ColumnsOf(imex_tables::Resource);
    if (!resources)
        return -1;
    int16_t fetched = -1;
    const bool read = OnStatement(session, [&] {
        session.SetQuery(RepositoryTableName(repository, imex_tables::Resource), resources, std::nullopt);
        fetched = session.Fetch(*resources);
        return fetched >= 0;
    });
    return EndTransaction(session, read) ? fetched : int16_t(-1);
}

// Does not commit or roll back, so that a caller can put further writes into the same transaction;
// the caller must end it in either case. On failure failedTable names the table whose delete
// failed, or stays empty when no statement could be had.
bool DeleteProjectRows(OdbcSession& session, const std::string& repository, const std::string& projectKey,
                       std::string& failedTable)
{
    failedTable.clear();
    return OnStatement(session, [&] {
        for (const int16_t code : kProjectRowTables) {
            failedTable = RepositoryTableName(repository, code);
            // The project's own row carries the id as its key, while rows of the other tables
            // refer to it through an external key, so the condition has to be built for the
            // matching kind of column.
            const uint16_t kind = code == imex_tables::Project ? imex_kinds::Key : imex_kinds::ExtKey;
            session.SetQuery(failedTable, nullptr, KeyCondition(0, projectKey, kind));
            // A table without rows for this project returns 0 and the loop goes on; only a
            // negative count stops it.
            if (session.DeleteRows() < 0)
                return false;
        }
        failedTable.clear();
        return true;
    });
}

bool DeleteRepositoryResources(OdbcSession& session, const std::string& repository)
{
    const bool deleted = OnStatement(session, [&] {
        // With no condition the delete takes every row of the resource table, whichever project
        // uses them.
        session.SetQuery(RepositoryTableName(repository, imex_tables::Resource), nullptr, std::nullopt);
        return session.DeleteRows() >= 0;
    });
    return EndTransaction(session, deleted);
}

namespace {

// The first column name two columns of one table share (ignoring case), with the table.
bool FindDuplicateColumnName(ImexSession& lists, std::string& name, int16_t& tableCode)
{
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexColumnList* columns = lists.ColumnsOf(code);
        for (std::size_t i = 0; columns && i < columns->size(); ++i) {
            // A column without a name is compared as empty text, so two unnamed columns of one
            // table also count as a duplicate.
            const std::string& a = (*columns)[i].name.value_or(std::string());
            for (std::size_t j = i + 1; j < columns->size(); ++j) {
                if (CompareNoCase(a.c_str(), (*columns)[j].name.value_or(std::string()).c_str()) == 0) {
                    name = a;
                    tableCode = code;
                    return true;
                }
            }
        }
    }
    return false;
}

std::string JoinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

bool AcceptRepositoryName(const std::string& name, std::size_t limit)
{
    if (IsRepositoryIdentifier(name, limit))
        return true;
    ShowErrorArgs2(kBadNameId, name.c_str(), std::to_string(limit).c_str());
    return false;
}

// The items are named before the lists are built, so that the lists are made from settings whose
// database names are filled in. Without settings the lists are built all the same.
void BuildNewRepositoryLists(ImexSession& lists)
{
    if (ImexSettings* settings = GetImexSettings())
        settings->NameAllDatabaseItems();
    lists.BuildColumnLists();
}

// Holds the decision apart from the database calls. The state of the tables counts only when the
// catalog lists the name: Exists with Absent gives Removed, while Absent gives NotInCatalog
// whatever the second value is.
RepositoryOpening OpeningOf(TableState listed, TableState tables)
{
    // A test that could not be made says nothing about the repository: nothing is changed.
    if (listed == TableState::Error || (listed == TableState::Exists && tables == TableState::Error))
        return RepositoryOpening::Error;
    if (listed == TableState::Absent)
        return RepositoryOpening::NotInCatalog;
    return tables == TableState::Exists ? RepositoryOpening::Open : RepositoryOpening::Removed;
}

RepositoryOpening OpenRepository(OdbcSession& session, ImexSession& lists, RepositoryCatalog& catalog,
                                 const std::string& repository)
{
    const TableState listed = catalog.Holds(repository);
    // Only the project table is probed, standing for all seven. If another one is missing or
    // unreadable, ReadRepositoryTables fails below and the result is Unusable. For an unlisted
    // name the probe is skipped.
    const TableState tables = listed == TableState::Exists
                                  ? session.TableExists(RepositoryTableName(repository, imex_tables::Project))
                                  : TableState::Absent;
    switch (OpeningOf(listed, tables)) {
    case RepositoryOpening::Error:
        ShowErrorArg(kExistenceUnknownId, repository.c_str());
        return RepositoryOpening::Error;
    case RepositoryOpening::NotInCatalog:
        BuildNewRepositoryLists(lists);
        return RepositoryOpening::NotInCatalog;
    case RepositoryOpening::Removed:
        // The catalog entry has outlived its tables, so it is removed first; if that fails, the
        // column lists stay as they were.
        if (!catalog.Remove(repository))
            return RepositoryOpening::Error;
        BuildNewRepositoryLists(lists);
        return RepositoryOpening::Removed;
    default:
        break;
    }
    if (!ReadRepositoryTables(session, lists, repository)) {
        ShowError(kNoRepositoryAccessId);
        return RepositoryOpening::Unusable;
    }
    return RepositoryOpening::Open;
}

// All checks come before the first change, and the catalog entry is written last, so the catalog
// does not name a repository whose tables were not made. Refused means that nothing was created;
// Failed means that creation began and its tables were dropped again.
RepositoryCreation CreateRepository(OdbcSession& session, ImexSession& lists, RepositoryCatalog& catalog,
                                    const std::string& repository)
{
    if (!AcceptRepositoryName(repository, RepositoryNameLimit(session)))
        return RepositoryCreation::Refused;
    std::string duplicate;
    int16_t tableCode = imex_tables::None;
    if (FindDuplicateColumnName(lists, duplicate, tableCode)) {
        // The table words must stand in the same order as the table codes: the code First picks
        // the word at TableWords, the next code the word after it.
        ShowErrorArgs2(kDuplicateColumnId, duplicate.c_str(),
                       ImexKeyword(imex_words::TableWords + tableCode - imex_tables::First).c_str());
        return RepositoryCreation::Refused;
    }
    // A table of one of the seven names is someone's data: the creation stops and drops
    // nothing.
    const std::optional<std::vector<std::string>> existing = ExistingRepositoryTables(session, repository);
    if (!existing) {
        ShowErrorArg(kExistenceUnknownId, repository.c_str());
        return RepositoryCreation::Refused;
    }
    if (!existing->empty()) {
        ShowErrorArgs2(kTablesExistId, repository.c_str(), JoinedNames(*existing).c_str());
        return RepositoryCreation::Refused;
    }
    std::string failedTable;
    if (!CreateRepositoryTables(session, lists, repository, failedTable)) {
        ShowErrorArg(kCreateFailedId, failedTable.c_str());
        return RepositoryCreation::Failed;
    }
    if (!catalog.Add(repository)) {
        ShowError(kCatalogAddFailedId);
        // The tables were already committed by CreateRepositoryTables, so a rollback could not
        // take them back; they have to be dropped.
        DropRepositoryTables(session, repository);
        return RepositoryCreation::Failed;
    }
    return RepositoryCreation::Created;
}

bool DeleteProjectFromRepository(OdbcSession& session, const std::string& repository, const std::string& projectKey)
{
    std::string failedTable;
    const bool deleted = DeleteProjectRows(session, repository, projectKey, failedTable);
    // The statements are freed before the transaction ends, whether the deletes succeeded or not.
    session.FreeAllStatements();
    if (EndTransaction(session, deleted))
        return true;
    // Without a table named, not even the statement could be had.
    const bool hadStatement = !failedTable.empty();
    const std::string word = LoadResText(hadStatement ? kDeleteFromId : kStatementForId);
    // With no table named, the message gives the calendar table, the first one DeleteProjectRows
    // would have emptied.
    ShowErrorArgs2(kDeleteFailedId, word.c_str(),
                   (hadStatement ? failedTable : RepositoryTableName(repository, imex_tables::Calendar)).c_str());
    return false;
}

bool DeleteResourcesFromRepository(OdbcSession& session, const std::string& repository)
{
    // The transaction has already ended inside this call, so only the statements and the message
    // remain to be dealt with.
    const bool deleted = DeleteRepositoryResources(session, repository);
    session.FreeAllStatements();
    if (!deleted)
        ShowErrorArg(kResourcesDeleteFailedId, RepositoryTableName(repository, imex_tables::Resource).c_str());
    return deleted;
}
