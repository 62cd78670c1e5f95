/*
 * Holds the single OdbcSession of the process and passes calls on to it. Each Db function fetches
 * the pointer anew and, when there is no session, answers a fixed value instead of calling.
 * Callers therefore need no test of their own, but a fixed answer such as -1 or false looks the
 * same as a failure inside the session. Open has to come before the first call that should reach a
 * driver, and Close ends the session for every caller at once.
 */
#include "database/odbc_forwarding.h"

#include <memory>

namespace {

// The pointer is made on first use, so it exists whenever another function here asks for it. It is
// returned by reference because opening and closing replace what it holds.
std::unique_ptr<OdbcSession>& Session()
{
    static std::unique_ptr<OdbcSession> session;
    return session;
}

}  // namespace

void OpenOdbcSession()
{
    // A second call keeps the session that is there. The pointer is set even when the constructor
    // could not allocate its handles, so a session that exists is not proof of a usable
    // connection.
    if (!Session())
        Session() = std::make_unique<OdbcSession>();
}

void OpenOdbcSession(const OdbcCalls& calls)
{
    // The table counts only when this call makes the session; with one already open it is ignored.
    if (!Session())
        Session() = std::make_unique<OdbcSession>(calls);
}

// Runs the session's destructor, so a pointer taken earlier from GetOdbcSession dangles
// afterwards.
void CloseOdbcSession() { Session().reset(); }

OdbcSession* GetOdbcSession() { return Session().get(); }

int16_t DbConnect(win::HWND owner, const std::string& text, std::string& out, bool prompt, bool report)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->Connect(owner, text, out, prompt, report) : int16_t(-1);
}

int16_t DbBrowseConnect(win::HWND owner, const std::string& text, std::string& out)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->BrowseConnect(owner, text, out) : int16_t(-1);
}

std::optional<std::vector<DataSourceEntry>> DbDataSources()
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->DataSources() : std::nullopt;
}

bool DbDisconnect(bool report)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->Disconnect(report) : true;
}

bool DbPushStatement()
{
    OdbcSession* session = GetOdbcSession();
    return session && session->PushStatement();
}

bool DbPopStatement()
{
    OdbcSession* session = GetOdbcSession();
    return session && session->PopStatement();
}

void DbPreviousStatement()
{
    if (OdbcSession* session = GetOdbcSession())
        session->PreviousStatement();
}

void DbNextStatement()
{
    if (OdbcSession* session = GetOdbcSession())
        session->NextStatement();
}

void DbFreeAllStatements()
{
    if (OdbcSession* session = GetOdbcSession())
        session->FreeAllStatements();
}

bool DbCommit()
{
    OdbcSession* session = GetOdbcSession();
    return session && session->Commit();
}

bool DbRollback()
{
    OdbcSession* session = GetOdbcSession();
    return session && session->Rollback();
}

bool DbLoadTypeInfo()
{
    OdbcSession* session = GetOdbcSession();
    return session && session->LoadTypeInfo();
}

bool DbCreateTable(const std::string& table, const ImexColumnList& columns)
{
    OdbcSession* session = GetOdbcSession();
    return session && session->CreateTable(table, columns);
}

bool DbPrepareInsert(const std::string& table, const ImexColumnList& columns)
{
    OdbcSession* session = GetOdbcSession();
    return session && session->PrepareInsert(table, columns);
}

bool DbPrepareUpdate(const std::string& table, const ImexColumnList& columns, int16_t keyIndex)
{
    OdbcSession* session = GetOdbcSession();
    return session && session->PrepareUpdate(table, columns, keyIndex);
}

int32_t DbExecute(const ImexColumnList& columns, const std::string* keyValue)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->Execute(columns, keyValue) : -1;
}

void DbSetQuery(const std::string& table, const ImexColumnList* columns, std::optional<DbCondition> condition)
{
    // Without a session the condition is simply dropped; with one it is moved on, not copied.
    if (OdbcSession* session = GetOdbcSession())
        session->SetQuery(table, columns, std::move(condition));
}

int16_t DbFetch(ImexColumnList& columns)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->Fetch(columns) : int16_t(-1);
}

int32_t DbDeleteRows()
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->DeleteRows() : -1;
}

TableState DbTableExists(const std::string& name)
{
    OdbcSession* session = GetOdbcSession();
    // Error rather than an answer about the table, since nothing was asked.
    return session ? session->TableExists(name) : TableState::Error;
}

bool DbDropTable(const std::string& name)
{
    OdbcSession* session = GetOdbcSession();
    return session && session->DropTable(name);
}

std::optional<ImexColumnList> DbDescribeTable(const std::string& name)
{
    OdbcSession* session = GetOdbcSession();
    return session ? session->DescribeTable(name) : std::nullopt;
}
