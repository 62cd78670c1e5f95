// The one ODBC session of the run and the functions the other database operations call it
// through. Each forwards to the session; before OpenOdbcSession made it, the truth answers
// are false (DbDisconnect true: there is nothing to disconnect), connecting answers -1 and a
// list answers none.
#pragma once

#include "database/odbc_session.h"

#include <optional>
#include <string>
#include <vector>

// Creates the session when there is none.
void OpenOdbcSession();
// The same, the session making the calls of the given table instead of the driver manager's.
void OpenOdbcSession(const OdbcCalls& calls);
// Ends the session (rolling back and disconnecting an open connection); the next
// OpenOdbcSession starts a new one. Called at shut-down.
void CloseOdbcSession();
// The session, or null before OpenOdbcSession.
OdbcSession* GetOdbcSession();

int16_t DbConnect(win::HWND owner, const std::string& text, std::string& out, bool prompt, bool report);
int16_t DbBrowseConnect(win::HWND owner, const std::string& text, std::string& out);
std::optional<std::vector<DataSourceEntry>> DbDataSources();
bool DbDisconnect(bool report);
bool DbPushStatement();
bool DbPopStatement();
void DbPreviousStatement();
void DbNextStatement();
void DbFreeAllStatements();
bool DbCommit();
bool DbRollback();
bool DbLoadTypeInfo();
bool DbCreateTable(const std::string& table, const ImexColumnList& columns);
bool DbPrepareInsert(const std::string& table, const ImexColumnList& columns);
bool DbPrepareUpdate(const std::string& table, const ImexColumnList& columns, int16_t keyIndex);
int32_t DbExecute(const ImexColumnList& columns, const std::string* keyValue);
void DbSetQuery(const std::string& table, const ImexColumnList* columns, std::optional<DbCondition> condition);
int16_t DbFetch(ImexColumnList& columns);
int32_t DbDeleteRows();
TableState DbTableExists(const std::string& name);
bool DbDropTable(const std::string& name);
std::optional<ImexColumnList> DbDescribeTable(const std::string& name);
