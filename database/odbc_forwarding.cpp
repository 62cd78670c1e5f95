#include "database/odbc_forwarding.h"

#include <memory>

namespace {

std::unique_ptr<OdbcSession>& Session()
{
    static std::unique_ptr<OdbcSession> session;
    return session;
}

}  // namespace

void OpenOdbcSession()
{
    if (!Session())
        Session() = std::make_unique<OdbcSession>();
}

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
