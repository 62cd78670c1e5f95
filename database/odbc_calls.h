// The driver manager's calls the ODBC session makes, as a table of entries. Each entry is the
// real call of the driver manager unless whoever builds the table puts another in its place,
// so the session calls every entry as it stands, never testing one for null. The session
// keeps its own copy of the table for its lifetime.
#pragma once

#include "database/odbc_api.h"

#include <functional>

struct OdbcCalls {
    std::function<decltype(SQLAllocEnv)> allocEnv = SQLAllocEnv;
    std::function<decltype(SQLAllocConnect)> allocConnect = SQLAllocConnect;
    std::function<decltype(SQLAllocStmt)> allocStmt = SQLAllocStmt;
    std::function<decltype(SQLFreeStmt)> freeStmt = SQLFreeStmt;
    std::function<decltype(SQLFreeConnect)> freeConnect = SQLFreeConnect;
    std::function<decltype(SQLFreeEnv)> freeEnv = SQLFreeEnv;
    std::function<decltype(SQLError)> error = SQLError;
    std::function<decltype(SQLDataSources)> dataSources = SQLDataSources;
    std::function<decltype(SQLDriverConnect)> driverConnect = SQLDriverConnect;
    std::function<decltype(SQLConnect)> connect = SQLConnect;
    std::function<decltype(SQLBrowseConnect)> browseConnect = SQLBrowseConnect;
    std::function<decltype(SQLDisconnect)> disconnect = SQLDisconnect;
    std::function<decltype(SQLTransact)> transact = SQLTransact;
    std::function<decltype(SQLSetConnectOption)> setConnectOption = SQLSetConnectOption;
    std::function<decltype(SQLGetInfo)> getInfo = SQLGetInfo;
    std::function<decltype(SQLGetTypeInfo)> getTypeInfo = SQLGetTypeInfo;
    std::function<decltype(SQLBindCol)> bindCol = SQLBindCol;
    std::function<decltype(SQLFetch)> fetch = SQLFetch;
    std::function<decltype(SQLGetData)> getData = SQLGetData;
    std::function<decltype(SQLExecDirect)> execDirect = SQLExecDirect;
    std::function<decltype(SQLPrepare)> prepare = SQLPrepare;
    std::function<decltype(SQLBindParameter)> bindParameter = SQLBindParameter;
    std::function<decltype(SQLExecute)> execute = SQLExecute;
    std::function<decltype(SQLRowCount)> rowCount = SQLRowCount;
    std::function<decltype(SQLTables)> tables = SQLTables;
    std::function<decltype(SQLNumResultCols)> numResultCols = SQLNumResultCols;
    std::function<decltype(SQLDescribeCol)> describeCol = SQLDescribeCol;
};
