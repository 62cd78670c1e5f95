// OdbcSession: the program's one connection to an ODBC data source. It owns the environment
// and connection handles, a stack of statement handles, the last error record, the data
// source's answers to a fixed set of information questions and its type table, from which it
// chooses one SQL type for each value class. Every SQL text the program sends goes through it.
//
// The calls are those of the ODBC 2.0 interface of the driver manager, made through a table of
// them (database/odbc_calls.h) that holds the driver manager's own. One object exists for
// the run (OpenOdbcSession, database/odbc_forwarding.h); it is used only on the user-interface
// thread.
#pragma once

#include "database/imex_session.h"
#include "database/odbc_error.h"
#include "database/odbc_type_choice.h"
#include "platform/kernel/win_types.h"

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The handles, kept as the driver manager's opaque pointers so that this header does not
// carry the ODBC headers' macros into every file that includes it.
using OdbcHandle = void*;

// The driver manager's length type (SQLLEN), 64 bits wide on a 64-bit system.
using OdbcLength = int64_t;

// The table of driver manager calls the session makes (database/odbc_calls.h).
struct OdbcCalls;

// A condition of a query or a delete: one column equal to a value. The value is sent as a
// bound parameter, never written into the SQL text.
struct DbCondition {
    std::string column;
    uint8_t valueClass = imex_value_classes::Text;
    uint16_t width = 0;
    std::string value;
};

// One parameter of a prepared statement: the SQL type it is sent as and its buffer, owned by
// the statement so that it stays where the driver was told it is until the next execution.
struct DbParameter {
    int16_t sqlType = 0;
    uint64_t definitionLength = 0;
    uint8_t nullable = 0;
    uint8_t textType = 0;  // the column's type is the text type: values go as they are
    std::vector<char> buffer;
    OdbcLength indicator = 0;
};

// One entry of the statement stack.
struct DbStatement {
    OdbcHandle statement = nullptr;
    uint8_t queryPending = 0;  // the next fetch first builds and runs its SELECT
    std::string tableName;
    std::optional<DbCondition> condition;  // none: no WHERE
    uint8_t selectAll = 0;     // the SELECT lists "*" instead of the column names
    // Prepared inserts and updates: one entry per column that takes part, then the key's.
    std::shared_ptr<std::vector<DbParameter>> parameters;
    int16_t keyIndex = -1;  // the column whose value the update's WHERE compares; -1 none
};

// How a column's value is sent: its SQL type and the length CREATE TABLE gave it.
struct DbColumnTypes {
    int16_t sqlType = 0;
    uint64_t definitionLength = 0;
    uint8_t nullable = 0;
    uint8_t textType = 0;
    bool present = false;
};

// What a table test answers.
enum class TableState : int16_t { Absent = 0, Exists = 1, Error = -1 };

// A data source as SQLDataSources lists it.
struct DataSourceEntry {
    std::string name;
    std::string description;
};

// ReportError's modes.
enum class ErrorMode : int16_t { FetchAndShow = 0, FetchOnly = 1, ShowFetched = 2 };

// The information questions whose answers are numbers, in the order they are asked.
enum class InfoNumber : int {
    ActiveStatements,
    ApiConformance,
    SagCliConformance,
    SqlConformance,
    IdentifierCase,
    MaxColumnNameLength,
    MaxTableNameLength,
    TransactionCapable,
    Count
};
// The questions whose answers are texts.
enum class InfoText : int { DbmsName, DriverVersion, OdbcVersion, DbmsVersion, IntegrityEnhancement, Count };

inline constexpr int32_t kInfoNumberFailed = -99;
inline constexpr int16_t kTransactionDataOnly = 1;  // SQL_TC_DML

// STRING ids of the session's own messages and of its SQL words.
inline constexpr uint16_t kNoCharacterTypeId = 2697;  // "Character data type not found, ..."
namespace sqlword {
inline constexpr uint16_t Dsn = 5059;          // "DSN="
inline constexpr uint16_t Uid = 5060;          // "UID="
inline constexpr uint16_t Pwd = 5061;          // "PWD="
inline constexpr uint16_t CreateTable = 5062;
inline constexpr uint16_t PrimaryKey = 5063;
inline constexpr uint16_t InsertInto = 5066;
inline constexpr uint16_t Values = 5067;
inline constexpr uint16_t Select = 5068;
inline constexpr uint16_t From = 5069;
inline constexpr uint16_t Where = 5070;
inline constexpr uint16_t DeleteFrom = 5071;
inline constexpr uint16_t SelectAllFrom = 5072;
inline constexpr uint16_t DropTable = 5073;
inline constexpr uint16_t Yes = 5074;
inline constexpr uint16_t YesLower = 5075;
inline constexpr uint16_t Semicolon = 5076;
inline constexpr uint16_t Comma = 5077;
inline constexpr uint16_t Parameter = 5078;
inline constexpr uint16_t Star = 5079;
inline constexpr uint16_t OpenParen = 5080;
inline constexpr uint16_t CloseParen = 5081;
inline constexpr uint16_t Update = 5082;
inline constexpr uint16_t Set = 5083;
inline constexpr uint16_t TimestampOpen = 5084;
inline constexpr uint16_t TimestampClose = 5085;
inline constexpr uint16_t Equals = 2482;
}  // namespace sqlword

class OdbcSession {
public:
    // Loads the SQL words and allocates the environment and the connection; a failure is shown
    // and leaves the handle null, so that later calls fail with their own reports. Without a
    // table of calls the session makes the driver manager's own.
    OdbcSession();
    explicit OdbcSession(const OdbcCalls& calls);
    ~OdbcSession();
    OdbcSession(const OdbcSession&) = delete;
    OdbcSession& operator=(const OdbcSession&) = delete;

    bool HasHandles() const { return environment_ && connection_; }

    // Mode 0 fetches the error of the statement concerned and shows it, 1 only fetches it,
    // 2 shows the error fetched before; true when a message was shown.
    bool ReportError(ErrorMode mode);
    const OdbcErrorRecord& LastError() const { return error_; }

    // The data sources the driver manager knows, and the program's own default source
    // (database/default_data_source.h) when the driver manager has none of its name; none
    // when there are none.
    std::optional<std::vector<DataSourceEntry>> DataSources();

    // 0 connected (out: the completed connection string), -1 failed (out: the input text).
    // The owner window is not handed to the driver manager: drivers may not open windows of
    // their own here, so a prompt flag completes what the text leaves out only as far as the
    // driver can without asking.
    int16_t Connect(win::HWND owner, const std::string& text, std::string& out, bool prompt, bool report);
    // 0 connected, 1 more attributes needed (out lists them), -1 failed.
    int16_t BrowseConnect(win::HWND owner, const std::string& text, std::string& out);
    bool Disconnect(bool report);
    bool IsConnected() const { return connected_; }

    // The statement stack.
    bool PushStatement();
    bool PopStatement();
    void PreviousStatement();
    void NextStatement();
    void FreeAllStatements();
    DbStatement& CurrentStatement() { return currentIndex_ >= 0 ? statements_[std::size_t(currentIndex_)] : empty_; }
    int16_t StatementCount() const { return int16_t(statements_.size()); }
    int16_t CurrentIndex() const { return currentIndex_; }

    bool Commit();
    bool Rollback();
    // Reports its own failures; callers have nothing to test.
    void SetAutoCommit(bool on);

    // Asks the information questions, reads the type table and chooses the class types.
    bool LoadTypeInfo();

    // Information answers, 16-bit; the value in brackets when the question failed.
    int16_t MaxColumnNameLength() const { return NumberOr(InfoNumber::MaxColumnNameLength, 6); }
    int16_t MaxTableNameLength() const { return NumberOr(InfoNumber::MaxTableNameLength, 6); }
    int16_t IdentifierCase() const { return NumberOr(InfoNumber::IdentifierCase, 1); }
    int16_t ActiveStatements() const { return NumberOr(InfoNumber::ActiveStatements, 0); }
    int16_t ApiConformance() const { return NumberOr(InfoNumber::ApiConformance, 0); }
    int16_t SagCliConformance() const { return NumberOr(InfoNumber::SagCliConformance, 0); }
    int16_t SqlConformance() const { return NumberOr(InfoNumber::SqlConformance, 0); }
    int16_t TransactionCapable() const { return NumberOr(InfoNumber::TransactionCapable, 0); }
    // The raw answer: kInfoNumberFailed when the question failed.
    int32_t InfoAnswer(InfoNumber question) const { return numbers_[std::size_t(question)]; }

    void OdbcVersion(std::string& out) const { out = Text(InfoText::OdbcVersion); }
    void DriverVersion(std::string& out) const { out = Text(InfoText::DriverVersion); }
    void DbmsName(std::string& out) const { out = Text(InfoText::DbmsName); }
    void DbmsVersion(std::string& out) const { out = Text(InfoText::DbmsVersion); }
    void IntegrityEnhancement(std::string& out) const { out = Text(InfoText::IntegrityEnhancement); }
    bool HasIntegrityEnhancement() const { return integrityEnhancement_ != 0; }

    // The type chosen for a value class: its name, its literals and its display-size code.
    std::string ClassTypeName(ValueClass valueClass) const;
    void ClassLiterals(ValueClass valueClass, std::string& prefix, std::string& suffix) const;
    int32_t ClassDisplaySize(ValueClass valueClass) const;
    const DbTypeTable& TypeTable() const { return types_; }
    const DbTypeInfo* ClassType(ValueClass valueClass) const;

    // The statements. Every identifier is quoted with the source's quote character and every
    // value is a bound parameter.
    bool CreateTable(const std::string& table, const ImexColumnList& columns);
    bool PrepareInsert(const std::string& table, const ImexColumnList& columns);
    // WHERE compares the key column (by its index in the list) with the key value of Execute;
    // a negative index updates every row.
    bool PrepareUpdate(const std::string& table, const ImexColumnList& columns, int16_t keyIndex);
    // Rows affected, or -1.
    int32_t Execute(const ImexColumnList& columns, const std::string* keyValue);
    // Without columns the query selects "*".
    void SetQuery(const std::string& table, const ImexColumnList* columns, std::optional<DbCondition> condition);
    // 1 a row was read into the values, 0 no more rows, -1 failed.
    int16_t Fetch(ImexColumnList& columns);
    // Rows deleted, or -1.
    int32_t DeleteRows();
    TableState TableExists(const std::string& name);
    bool DropTable(const std::string& name);
    std::optional<ImexColumnList> DescribeTable(const std::string& name);
    // A name as the SQL texts write it: in the source's identifier quotes, each quote inside
    // doubled; as it stands when the source quotes nothing.
    std::string QuoteIdentifier(const std::string& name) const;
    const std::string& IdentifierQuote() const { return identifierQuote_; }

    // An SQL word of the string table.
    const std::string& Word(uint16_t id) const;

    OdbcHandle EnvironmentHandle() const { return environment_; }
    OdbcHandle ConnectionHandle() const { return connection_; }

private:
    int16_t NumberOr(InfoNumber question, int16_t failed) const;
    const std::string& Text(InfoText question) const { return texts_[std::size_t(question)]; }
    void AskInformation();
    std::vector<DataSourceEntry> DriverManagerSources();
    // The text handed to the driver manager: the default source's driver and file in place of
    // its name, when the driver manager does not know that name (viaDefaultSource set).
    std::string TextForDriver(const std::string& text, bool& viaDefaultSource);
    bool ReadTypeTable();
    // The IM001 road: SQLConnect with the DSN, UID and PWD values of the text.
    int16_t ConnectWithoutDriverConnect(const std::string& text, std::string& out, bool report);
    void EndFailedConnection();
    // The statements' shared steps (database/odbc_statements.cpp).
    bool ExecuteDirect(OdbcHandle statement, const std::string& sql);
    bool PrepareWithParameters(const std::string& sql, const ImexColumnList& columns, const DbColumnTypes& key);
    bool BindParameters(OdbcHandle statement, std::vector<DbParameter>& parameters);
    DbColumnTypes ColumnTypesOf(uint8_t valueClass, uint16_t width) const;
    std::string ColumnNames(const ImexColumnList& columns) const;
    // " WHERE column=?", the value added to the parameters.
    std::string WhereClause(const DbCondition& condition, std::vector<DbParameter>& parameters) const;
    // Runs the text with the statement's condition added and its value bound for this one
    // run; false when binding or running failed (a failed run's error shown). The parameters
    // are unbound again either way.
    bool ExecuteWithCondition(DbStatement& statement, std::string sql);
    bool WithOwnStatement(const std::function<bool(OdbcHandle)>& work);

    std::unique_ptr<const OdbcCalls> calls_;
    OdbcHandle environment_ = nullptr;
    OdbcHandle connection_ = nullptr;
    bool connected_ = false;
    std::map<uint16_t, std::string> words_;

    std::vector<DbStatement> statements_;
    int16_t currentIndex_ = -1;
    DbStatement empty_;
    // The statement of its own that table tests and descriptions use; null when none.
    OdbcHandle ownStatement_ = nullptr;

    uint8_t integrityEnhancement_ = 0;
    OdbcErrorRecord error_;
    std::array<std::string, std::size_t(InfoText::Count)> texts_;
    std::array<int32_t, std::size_t(InfoNumber::Count)> numbers_;
    DbTypeTable types_;
    std::array<uint16_t, kValueClassCount> classTypes_ = {};
    std::map<int16_t, int32_t> displaySizes_;
    std::string identifierQuote_;
};
