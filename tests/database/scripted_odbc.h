// A scripted driver for the answers no real driver gives: the driver manager's own calls on
// the tests' SQLite data source, with the answers a test scripts put in their place. What is
// not scripted runs for real, so a table the script lets through is made, filled and read on
// a real database.
#pragma once

#include "database/odbc_calls.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace odbctest {

// One row of a scripted type table, as SQLGetTypeInfo gives it.
struct ScriptedType {
    std::string typeName;
    int16_t sqlType = 0;
    int32_t precision = 0;
    std::string literalPrefix;
    std::string literalSuffix;
    std::string createParams;  // empty: the type takes no length
    int16_t nullable = 1;
    std::string localTypeName;  // empty: NULL, as some drivers answer
};

// What SQLError answers once, in place of the driver manager's record.
struct ScriptedError {
    SQLRETURN returnCode = SQL_SUCCESS;
    std::string state;
    std::string message;  // cut to the caller's buffer, the full length reported
};

// What SQLBrowseConnect answers, one entry per call.
struct ScriptedBrowse {
    SQLRETURN returnCode = SQL_NEED_DATA;
    std::string out;
    std::optional<ScriptedError> error;  // for a failing answer
};

// The values SQLConnect was called with.
struct ConnectValues {
    std::string dsn;
    std::string uid;
    std::string pwd;
    bool operator==(const ConnectValues&) const = default;
};

class ScriptedOdbc {
public:
    // Scripted answers; each is the real driver's when not set.
    std::optional<std::string> integrityEnhancement;  // SQL_ODBC_SQL_OPT_IEF
    std::optional<std::vector<ScriptedType>> typeTable;
    std::optional<ScriptedError> driverConnectError;  // SQLDriverConnect fails with it
    std::optional<ScriptedError> connectError;        // SQLConnect fails with it
    std::optional<ScriptedError> allocStmtError;      // SQLAllocStmt fails with it
    int freeStmtRefusals = 0;                         // the next SQLFreeStmt calls that answer an invalid handle
    std::deque<ScriptedBrowse> browseAnswers;
    // Statements whose text begins so fail with the error, one entry per failure, in order.
    struct FailingStatement {
        std::string begins;
        ScriptedError error;
    };
    std::deque<FailingStatement> failingStatements;

    // What the session sent.
    std::vector<std::string> executed;  // SQLExecDirect texts, in order
    std::vector<std::string> browsed;   // SQLBrowseConnect texts
    std::vector<ConnectValues> connects;

    OdbcCalls Calls()
    {
        OdbcCalls calls;
        const OdbcCalls real;
        calls.error = [this, real](SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, SQLCHAR* state, SQLINTEGER* native,
                                   SQLCHAR* message, SQLSMALLINT size, SQLSMALLINT* length) -> SQLRETURN {
            if (!pending_)
                return real.error(env, dbc, stmt, state, native, message, size, length);
            const ScriptedError error = *pending_;
            pending_.reset();
            std::memset(state, 0, 6);
            std::memcpy(state, error.state.c_str(), std::min<std::size_t>(error.state.size(), 5));
            *native = 7;
            const std::size_t kept = std::min<std::size_t>(error.message.size(), std::size_t(size - 1));
            std::memcpy(message, error.message.c_str(), kept);
            message[kept] = 0;
            *length = SQLSMALLINT(error.message.size());
            return error.returnCode;
        };
        calls.getInfo = [this, real](SQLHDBC dbc, SQLUSMALLINT question, SQLPOINTER buffer, SQLSMALLINT size,
                                     SQLSMALLINT* length) -> SQLRETURN {
            if (question != SQL_ODBC_SQL_OPT_IEF || !integrityEnhancement)
                return real.getInfo(dbc, question, buffer, size, length);
            std::snprintf(static_cast<char*>(buffer), std::size_t(size), "%s", integrityEnhancement->c_str());
            *length = SQLSMALLINT(integrityEnhancement->size());
            return SQL_SUCCESS;
        };
        calls.getTypeInfo = [this, real](SQLHSTMT stmt, SQLSMALLINT type) -> SQLRETURN {
            if (!typeTable)
                return real.getTypeInfo(stmt, type);
            // The scripted rows, served by the database as a result set of the same columns.
            std::string select;
            for (const ScriptedType& row : *typeTable) {
                if (!select.empty())
                    select += " UNION ALL ";
                select += "SELECT " + Quoted(row.typeName) + "," + std::to_string(row.sqlType) + "," +
                          std::to_string(row.precision) + "," + Quoted(row.literalPrefix) + "," +
                          Quoted(row.literalSuffix) + "," + Quoted(row.createParams) + "," +
                          std::to_string(row.nullable) + ",0,3,0,0,0," +
                          (row.localTypeName.empty() ? "NULL" : Quoted(row.localTypeName));
            }
            return real.execDirect(stmt, Chars(select), SQL_NTS);
        };
        calls.execDirect = [this, real](SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length) -> SQLRETURN {
            const std::string sql(reinterpret_cast<const char*>(text));
            executed.push_back(sql);
            if (!failingStatements.empty() && sql.rfind(failingStatements.front().begins, 0) == 0) {
                pending_ = failingStatements.front().error;
                failingStatements.pop_front();
                return SQL_ERROR;
            }
            return real.execDirect(stmt, text, length);
        };
        calls.allocStmt = [this, real](SQLHDBC dbc, SQLHSTMT* stmt) -> SQLRETURN {
            if (!allocStmtError)
                return real.allocStmt(dbc, stmt);
            return Fail(*allocStmtError);
        };
        calls.freeStmt = [this, real](SQLHSTMT stmt, SQLUSMALLINT option) -> SQLRETURN {
            if (freeStmtRefusals <= 0)
                return real.freeStmt(stmt, option);
            --freeStmtRefusals;
            pending_ = ScriptedError{SQL_INVALID_HANDLE, "", ""};
            return SQL_INVALID_HANDLE;
        };
        calls.driverConnect = [this, real](SQLHDBC dbc, SQLHWND window, SQLCHAR* text, SQLSMALLINT length, SQLCHAR* out,
                                           SQLSMALLINT size, SQLSMALLINT* outLength,
                                           SQLUSMALLINT completion) -> SQLRETURN {
            if (!driverConnectError)
                return real.driverConnect(dbc, window, text, length, out, size, outLength, completion);
            return Fail(*driverConnectError);
        };
        calls.connect = [this, real](SQLHDBC dbc, SQLCHAR* dsn, SQLSMALLINT dsnLength, SQLCHAR* uid,
                                     SQLSMALLINT uidLength, SQLCHAR* pwd, SQLSMALLINT pwdLength) -> SQLRETURN {
            connects.push_back({Text(dsn, dsnLength), Text(uid, uidLength), Text(pwd, pwdLength)});
            if (connectError)
                return Fail(*connectError);
            return real.connect(dbc, dsn, dsnLength, uid, uidLength, pwd, pwdLength);
        };
        calls.browseConnect = [this, real](SQLHDBC dbc, SQLCHAR* text, SQLSMALLINT length, SQLCHAR* out,
                                           SQLSMALLINT size, SQLSMALLINT* outLength) -> SQLRETURN {
            browsed.push_back(Text(text, length));
            if (browseAnswers.empty())
                return real.browseConnect(dbc, text, length, out, size, outLength);
            const ScriptedBrowse answer = browseAnswers.front();
            browseAnswers.pop_front();
            std::snprintf(reinterpret_cast<char*>(out), std::size_t(size), "%s", answer.out.c_str());
            *outLength = SQLSMALLINT(answer.out.size());
            if (answer.error)
                pending_ = *answer.error;
            return answer.returnCode;
        };
        return calls;
    }

private:
    SQLRETURN Fail(const ScriptedError& error)
    {
        pending_ = error;
        return SQL_ERROR;
    }
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    static SQLCHAR* Chars(const std::string& text)
    {
        return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
    }
    static std::string Text(const SQLCHAR* text, SQLSMALLINT length)
    {
        const char* chars = reinterpret_cast<const char*>(text);
        return length == SQL_NTS ? std::string(chars) : std::string(chars, std::size_t(length));
    }

    std::optional<ScriptedError> pending_;
};

}  // namespace odbctest
