// The SQL statements of OdbcSession: tables created, tested, described and dropped, rows
// inserted, updated, selected and deleted. Names are quoted with the data source's identifier
// quote and every value travels as a bound parameter, so no text of a column value or a name
// can change what a statement does.
#include "database/odbc_session.h"

#include "database/odbc_calls.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

// BindParameters hands the address of DbParameter::indicator straight to the driver, and a
// differing width would make the driver read past the field or only part of it.
static_assert(std::is_same_v<SQLLEN, OdbcLength>, "OdbcLength must be the driver manager's SQLLEN");

namespace {

// SQL_SUCCESS_WITH_INFO counts as success, SQL_NO_DATA_FOUND does not, so every fetch loop has to
// test for the end of the rows before it calls this.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The driver manager takes non-const pointers even for input texts. The pointer holds only while
// the string lives unchanged, and its terminator is what lets callers pass SQL_NTS as the length.
SQLCHAR* Chars(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

// ColumnNames, PrepareInsert, PrepareWithParameters, PrepareUpdate, Execute and Fetch all filter
// by this same test. That keeps names, parameter marks, bound values and result column numbers in
// step, so a change here must hold for all of them.
bool TakesPart(const ImexColumn& column) { return column.fieldKind != imex_kinds::Skipped && column.skipped == 0; }

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

void TrimTrailingBlanks(std::string& text)
{
    const std::size_t end = text.find_last_not_of(" \t");
    // A text of blanks only has no last character to keep and becomes empty; "ab  " has its last
    // one at 1 and is cut from 2 on.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// A date and time in the form "YYYY-MM-DD HH:MM[:SS]"; false for any other text.
bool ParseTimestamp(const std::string& text, SQL_TIMESTAMP_STRUCT& out)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const int read =
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail);
    // Five fields mean the seconds were left out and stay 0, six mean they were given. A seventh
    // is a character after the seconds, so "2024-03-05 07:08:30Z" is refused, and a bare
    // "2024-03-05" stops at three.
    if (read != 5 && read != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
        minute < 0 || second < 0)
        return false;
    // The output is written only once the text has been accepted. Clearing it first also zeroes
    // the fraction, which the text form does not carry.
    out = {};
    out.year = SQLSMALLINT(year);
    out.month = SQLUSMALLINT(month);
    out.day = SQLUSMALLINT(day);
    out.hour = SQLUSMALLINT(hour);
    out.minute = SQLUSMALLINT(minute);
    out.second = SQLUSMALLINT(second);
    return true;
}

// Writes the form ParseTimestamp reads, so a fetched value can be handed back to Execute
// unchanged. A fraction of a second is dropped.
std::string TimestampText(const SQL_TIMESTAMP_STRUCT& value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", int(value.year), unsigned(value.month),
                  unsigned(value.day), unsigned(value.hour), unsigned(value.minute), unsigned(value.second));
    return text;
}

// Reads one column of the current row whole, however long it is.
SQLRETURN ReadText(const OdbcCalls& calls, SQLHSTMT statement, SQLUSMALLINT number, std::optional<std::string>& out)
{
    std::string text;
    char chunk[256];
    for (;;) {
        SQLLEN indicator = 0;
        // Each call continues where the last one stopped, and the indicator gives the length that
        // was left before this call. A value of 600 bytes arrives as 255 (600 left), 255 (345
        // left) and 90 (90 left), the last with SQL_SUCCESS.
        const SQLRETURN rc = calls.getData(statement, number, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA_FOUND)
            break;
        if (!Succeeded(rc))
            return rc;
        // NULL becomes an empty text, so callers do not see a difference between the two.
        if (indicator == SQL_NULL_DATA) {
            out = std::string();
            return SQL_SUCCESS;
        }
        // A cut chunk holds 255 characters and the terminator, which must not get into the text.
        // The indicator then is SQL_NO_TOTAL or at least 256 and cannot serve as the count; a
        // value of exactly 255 still fits and is counted by its indicator.
        const std::size_t held =
            indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk) ? sizeof chunk - 1 : std::size_t(indicator);
        text.append(chunk, held);
        // SQL_SUCCESS marks the last part. After SQL_SUCCESS_WITH_INFO the loop asks again and
        // ends at SQL_NO_DATA_FOUND at the latest.
        if (rc == SQL_SUCCESS)
            break;
    }
    out = std::move(text);
    return SQL_SUCCESS;
}

SQLRETURN ReadTimestamp(const OdbcCalls& calls, SQLHSTMT statement, SQLUSMALLINT number,
                        std::optional<std::string>& out)
{
    SQL_TIMESTAMP_STRUCT value = {};
    SQLLEN indicator = 0;
    const SQLRETURN rc = calls.getData(statement, number, SQL_C_TIMESTAMP, &value, sizeof value, &indicator);
    if (!Succeeded(rc))
        return rc;
    out = indicator == SQL_NULL_DATA ? std::string() : TimestampText(value);
    return SQL_SUCCESS;
}

}  // namespace

// With the quote character " the name a"b becomes "a""b". The quote is compared as a whole string,
// so one of several characters works too.
std::string OdbcSession::QuoteIdentifier(const std::string& name) const
{
    if (identifierQuote_.empty())
        return name;
    std::string quoted = identifierQuote_;
    for (std::size_t at = 0; at < name.size();) {
        if (name.compare(at, identifierQuote_.size(), identifierQuote_) == 0) {
            quoted += identifierQuote_ + identifierQuote_;
            at += identifierQuote_.size();
        } else {
            quoted += name[at++];
        }
    }
    return quoted + identifierQuote_;
}

// The order of this list is the order in which Execute fills the parameters and Fetch numbers the
// result columns. A column without a name is written as an empty quoted name.
std::string OdbcSession::ColumnNames(const ImexColumnList& columns) const
{
    std::string names;
    for (const ImexColumn& column : columns) {
        if (!TakesPart(column))
            continue;
        if (!names.empty())
            names += Word(sqlword::Comma);
        names += QuoteIdentifier(column.name.value_or(std::string()));
    }
    return names;
}

// When no type was chosen for the class the result has present false and SQL type 0; the callers
// decide what that means for them.
DbColumnTypes OdbcSession::ColumnTypesOf(uint8_t valueClass, uint16_t width) const
{
    DbColumnTypes types;
    const DbTypeInfo* type = ClassType(ValueClass(valueClass));
    if (!type)
        return types;
    types.sqlType = type->sqlType;
    // The length must agree with the one CreateTable writes: a type that takes a length gets the
    // column's width, say 30, while any other gets its own precision, with a negative one taken as
    // 0.
    types.definitionLength = type->takesLength ? width : uint64_t(std::max<int32_t>(type->precision, 0));
    types.nullable = type->nullable;
    // The comparison is between table entries, not classes: a date or number class for which the
    // text type was chosen also counts as text, and its values are then sent without conversion to
    // NULL or a timestamp.
    types.textType = type == ClassType(ValueClass::Text) ? 1 : 0;
    types.present = true;
    return types;
}

// Shows nothing on failure. Callers fetch the error themselves, because some of them retry or
// accept certain states.
bool OdbcSession::ExecuteDirect(OdbcHandle statement, const std::string& sql)
{
    return Succeeded(calls_->execDirect(statement, Chars(sql), SQL_NTS));
}

// Shared by Fetch and DeleteRows. The SQL text passed in must contain no parameter marks of its
// own, since the condition's value is bound as number 1.
bool OdbcSession::ExecuteWithCondition(DbStatement& statement, std::string sql)
{
    std::vector<DbParameter> parameters;
    if (statement.condition)
        sql += WhereClause(*statement.condition, parameters);
    // A cursor left open by an earlier query on this statement would make the driver refuse the
    // new run; closing when none is open does no harm.
    calls_->freeStmt(statement.statement, SQL_CLOSE);
    const bool bound = BindParameters(statement.statement, parameters);
    const bool ran = bound && ExecuteDirect(statement.statement, sql);
    // A failed binding has already been shown by BindParameters, so only a failed run is reported.
    // This has to come before the next call on the handle, which would discard its error records.
    if (bound && !ran)
        ReportError(ErrorMode::FetchAndShow);
    // The driver still holds pointers into the local parameter vector, which is gone after the
    // return. Rows can be fetched afterwards all the same, as the value is read when the statement
    // runs.
    calls_->freeStmt(statement.statement, SQL_RESET_PARAMS);
    return ran;
}

// Runs the work on a fresh statement, so that the current one on the stack keeps its cursor and
// its prepared text. Calls must not be nested: ownStatement_ holds one handle and is set to null
// at the end, not restored.
bool OdbcSession::WithOwnStatement(const std::function<bool(OdbcHandle)>& work)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!Succeeded(calls_->allocStmt(connection_, &statement))) {
        ReportError(ErrorMode::FetchAndShow);
        return false;
    }
    ownStatement_ = statement;
    bool done = work(statement);
    // The handle is dropped whatever the work answered, which also closes a cursor it left open. A
    // failed drop turns a successful work into false.
    if (!Succeeded(calls_->freeStmt(statement, SQL_DROP))) {
        ReportError(ErrorMode::FetchAndShow);
        done = false;
    }
    ownStatement_ = nullptr;
    return done;
}

std::string OdbcSession::WhereClause(const DbCondition& condition, std::vector<DbParameter>& parameters) const
{
    const DbColumnTypes types = ColumnTypesOf(condition.valueClass, condition.width);
    DbParameter parameter;
    parameter.sqlType = types.sqlType;
    // The declared length is never shorter than the value: a width of 10 with a value of 14 bytes
    // is sent as 14.
    parameter.definitionLength = std::max<uint64_t>(types.definitionLength, condition.value.size());
    parameter.textType = types.textType;
    parameter.buffer.assign(condition.value.begin(), condition.value.end());
    parameter.buffer.push_back('\0');
    // The length leaves out the terminator pushed just before, so the driver does not take it for
    // part of the value.
    parameter.indicator = SQLLEN(condition.value.size());
    parameters.push_back(std::move(parameter));
    return " " + Word(sqlword::Where) + " " + QuoteIdentifier(condition.column) + Word(sqlword::Equals) +
           Word(sqlword::Parameter);
}

bool OdbcSession::CreateTable(const std::string& table, const ImexColumnList& columns)
{
    // Such a source allows only data statements inside a transaction, so the CREATE has to run
    // outside one, each statement committing by itself.
    if (TransactionCapable() == kTransactionDataOnly)
        SetAutoCommit(true);
    std::string text = Word(sqlword::CreateTable) + " " + QuoteIdentifier(table) + Word(sqlword::OpenParen);
    std::string keys;
    bool first = true;
    for (const ImexColumn& column : columns) {
        const DbTypeInfo* type = ClassType(ValueClass(column.valueClass));
        if (!first)
            text += Word(sqlword::Comma);
        first = false;
        text += QuoteIdentifier(column.name.value_or(std::string())) + " " + (type ? type->typeName : std::string());
        // The width goes into the text only for types that take a length; writing it after another
        // type's name would be a syntax error on many sources.
        if (type && type->takesLength)
            text += Word(sqlword::OpenParen) + std::to_string(column.width) + Word(sqlword::CloseParen);
        if (column.fieldKind == imex_kinds::Key || column.fieldKind == imex_kinds::ExtKey) {
            if (!keys.empty())
                keys += Word(sqlword::Comma);
            keys += QuoteIdentifier(column.name.value_or(std::string()));
        }
    }
    const std::string withoutKey = text + Word(sqlword::CloseParen);
    // The key clause follows the last column inside the same parentheses. Without integrity
    // enhancement or without key columns both texts are equal, and that equality later tells that
    // there is nothing to fall back on.
    const std::string withKey = HasIntegrityEnhancement() && !keys.empty()
                                    ? text + Word(sqlword::Comma) + Word(sqlword::PrimaryKey) +
                                          Word(sqlword::OpenParen) + keys + Word(sqlword::CloseParen) +
                                          Word(sqlword::CloseParen)
                                    : withoutKey;
    OdbcHandle statement = CurrentStatement().statement;
    bool created = ExecuteDirect(statement, withKey);
    if (!created) {
        // The error is fetched without being shown, because a source that rejects the key clause
        // gets a second try. 37000 and 42000 are the ODBC 2 and ODBC 3 states for a syntax error;
        // if the second text works, the user sees no message and the table has no primary key.
        ReportError(ErrorMode::FetchOnly);
        if (withKey != withoutKey && (error_.StateIs("37000") || error_.StateIs("42000")))
            created = ExecuteDirect(statement, withoutKey);
        // error_ still holds the first failure here. If its state led to the second try, that try
        // has failed with an error of its own, which must be fetched; otherwise the one already
        // fetched is shown.
        if (!created)
            ReportError(withKey != withoutKey && (error_.StateIs("37000") || error_.StateIs("42000"))
                            ? ErrorMode::FetchAndShow
                            : ErrorMode::ShowFetched);
    }
    // Manual commit is the session's state after this call, whether the table was created or not.
    SetAutoCommit(false);
    return created;
}

// The entries must follow the order of the marks in the SQL text: the columns that take part, then
// the key. Only types and lengths are set here; Execute fills in the values. After a failed
// prepare the statement keeps the parameters it had.
bool OdbcSession::PrepareWithParameters(const std::string& sql, const ImexColumnList& columns, const DbColumnTypes& key)
{
    DbStatement& statement = CurrentStatement();
    if (!Succeeded(calls_->prepare(statement.statement, Chars(sql), SQL_NTS))) {
        ReportError(ErrorMode::FetchAndShow);
        return false;
    }
    auto parameters = std::make_shared<std::vector<DbParameter>>();
    for (const ImexColumn& column : columns) {
        if (!TakesPart(column))
            continue;
        const DbColumnTypes types = ColumnTypesOf(column.valueClass, column.width);
        DbParameter parameter;
        parameter.sqlType = types.sqlType;
        parameter.definitionLength = types.definitionLength;
        parameter.nullable = types.nullable;
        parameter.textType = types.textType;
        parameters->push_back(std::move(parameter));
    }
    if (key.present) {
        DbParameter parameter;
        parameter.sqlType = key.sqlType;
        parameter.definitionLength = key.definitionLength;
        parameter.nullable = key.nullable;
        parameter.textType = key.textType;
        parameters->push_back(std::move(parameter));
    }
    statement.parameters = std::move(parameters);
    return true;
}

bool OdbcSession::PrepareInsert(const std::string& table, const ImexColumnList& columns)
{
    std::string marks;
    for (const ImexColumn& column : columns) {
        if (!TakesPart(column))
            continue;
        if (!marks.empty())
            marks += Word(sqlword::Comma);
        marks += Word(sqlword::Parameter);
    }
    const std::string sql = Word(sqlword::InsertInto) + " " + QuoteIdentifier(table) + Word(sqlword::OpenParen) +
                            ColumnNames(columns) + Word(sqlword::CloseParen) + " " + Word(sqlword::Values) +
                            Word(sqlword::OpenParen) + marks + Word(sqlword::CloseParen);
    // Clears the key of an earlier update on the same statement, so that Execute does not look for
    // a key parameter.
    CurrentStatement().keyIndex = -1;
    return PrepareWithParameters(sql, columns, {});
}

bool OdbcSession::PrepareUpdate(const std::string& table, const ImexColumnList& columns, int16_t keyIndex)
{
    std::string assignments;
    for (const ImexColumn& column : columns) {
        if (!TakesPart(column))
            continue;
        if (!assignments.empty())
            assignments += Word(sqlword::Comma);
        assignments +=
            QuoteIdentifier(column.name.value_or(std::string())) + Word(sqlword::Equals) + Word(sqlword::Parameter);
    }
    std::string sql =
        Word(sqlword::Update) + " " + QuoteIdentifier(table) + " " + Word(sqlword::Set) + " " + assignments;
    DbColumnTypes key;
    // An index outside the list is treated like a negative one: the text gets no WHERE, and the
    // update reaches every row of the table.
    const bool keyed = keyIndex >= 0 && std::size_t(keyIndex) < columns.size();
    if (keyed) {
        const ImexColumn& keyColumn = columns[std::size_t(keyIndex)];
        sql += " " + Word(sqlword::Where) + " " + QuoteIdentifier(keyColumn.name.value_or(std::string())) +
               Word(sqlword::Equals) + Word(sqlword::Parameter);
        key = ColumnTypesOf(keyColumn.valueClass, keyColumn.width);
        // The text already has a mark for the key, so it needs its parameter even when no type was
        // found for its class; otherwise marks and parameters would differ in number.
        key.present = true;
    }
    // This must agree with the WHERE written above, since Execute supplies the key value only when
    // the index is not negative.
    CurrentStatement().keyIndex = keyed ? keyIndex : -1;
    return PrepareWithParameters(sql, columns, key);
}

// Binding is repeated before each execution, as filling a buffer may move it and change its size.
// The driver keeps the addresses of buffer and indicator, so the vector must stay unchanged until
// the statement has run.
bool OdbcSession::BindParameters(OdbcHandle statement, std::vector<DbParameter>& parameters)
{
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        DbParameter& parameter = parameters[i];
        const bool timestamp = parameter.indicator != SQL_NULL_DATA && parameter.sqlType == SQL_TIMESTAMP &&
                               parameter.buffer.size() == sizeof(SQL_TIMESTAMP_STRUCT) && !parameter.textType;
        const SQLRETURN rc = calls_->bindParameter(statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT,
                                                   timestamp ? SQL_C_TIMESTAMP : SQL_C_CHAR, parameter.sqlType,
                                                   SQLULEN(parameter.definitionLength), 0, parameter.buffer.data(),
                                                   SQLLEN(parameter.buffer.size()), &parameter.indicator);
        if (!Succeeded(rc)) {
            ReportError(ErrorMode::FetchAndShow);
            return false;
        }
    }
    return true;
}

// The list must have the same columns taking part as the one given to PrepareInsert or
// PrepareUpdate, because values are matched to parameters by position only.
int32_t OdbcSession::Execute(const ImexColumnList& columns, const std::string* keyValue)
{
    DbStatement& statement = CurrentStatement();
    if (!statement.parameters)
        return -1;
    std::vector<DbParameter>& parameters = *statement.parameters;
    auto fill = [](DbParameter& parameter, const std::string& value) {
        // A blank cannot be converted to a number or a date, so it goes as NULL where the type
        // allows that. For the text type a blank is a value like any other.
        if (!parameter.textType && IsBlank(value) && parameter.nullable) {
            parameter.buffer.assign(1, '\0');
            parameter.indicator = SQL_NULL_DATA;
            return;
        }
        SQL_TIMESTAMP_STRUCT timestamp;
        if (!parameter.textType && parameter.sqlType == SQL_TIMESTAMP && ParseTimestamp(value, timestamp)) {
            // Sent in the driver's own form: the source stores a date, not a text about one.
            const auto* bytes = reinterpret_cast<const char*>(&timestamp);
            parameter.buffer.assign(bytes, bytes + sizeof timestamp);
            parameter.indicator = SQLLEN(sizeof timestamp);
            return;
        }
        parameter.buffer.assign(value.begin(), value.end());
        parameter.buffer.push_back('\0');
        parameter.indicator = SQLLEN(value.size());
    };
    std::size_t next = 0;
    for (const ImexColumn& column : columns) {
        if (!TakesPart(column) || next >= parameters.size())
            continue;
        fill(parameters[next++], column.ValueText());
    }
    // The key's parameter comes after those of the columns. With three columns, the second
    // skipped, parameters 0 and 1 are columns one and three, and 2 is the key. The key column can
    // also be among the assigned ones, so its old value travels separately from its new one.
    if (statement.keyIndex >= 0 && next < parameters.size())
        fill(parameters[next], keyValue ? *keyValue : std::string());
    if (!BindParameters(statement.statement, parameters))
        return -1;
    if (!Succeeded(calls_->execute(statement.statement))) {
        ReportError(ErrorMode::FetchAndShow);
        return -1;
    }
    SQLLEN rows = 0;
    if (!Succeeded(calls_->rowCount(statement.statement, &rows))) {
        ReportError(ErrorMode::FetchAndShow);
        return -1;
    }
    // The driver's 64-bit count is limited to what the result can hold; -1, its answer when it
    // does not know the count, passes through.
    return int32_t(std::clamp<SQLLEN>(rows, -1, INT32_MAX));
}

// Sends nothing: Fetch runs the query at its first call, and DeleteRows uses the same table and
// condition. Calling it again makes the next Fetch start a new query.
void OdbcSession::SetQuery(const std::string& table, const ImexColumnList* columns,
                           std::optional<DbCondition> condition)
{
    DbStatement& statement = CurrentStatement();
    statement.tableName = table;
    statement.condition = std::move(condition);
    statement.selectAll = columns ? 0 : 1;
    statement.queryPending = 1;
}

int16_t OdbcSession::Fetch(ImexColumnList& columns)
{
    DbStatement& statement = CurrentStatement();
    // With an empty stack CurrentStatement returns a placeholder without a handle; the call then
    // fails without a message.
    if (!statement.statement)
        return -1;
    if (statement.queryPending) {
        std::string sql = Word(sqlword::Select) + " " +
                          (statement.selectAll ? Word(sqlword::Star) : ColumnNames(columns)) + " " +
                          Word(sqlword::From) + " " + QuoteIdentifier(statement.tableName);
        if (!ExecuteWithCondition(statement, std::move(sql)))
            return -1;
        // Cleared only after a successful run, so a Fetch after a failure tries the query again
        // instead of reading from a statement without a cursor.
        statement.queryPending = 0;
    }
    const SQLRETURN rc = calls_->fetch(statement.statement);
    if (rc == SQL_NO_DATA_FOUND)
        return 0;
    if (!Succeeded(rc)) {
        ReportError(ErrorMode::FetchAndShow);
        return -1;
    }
    // Result columns are numbered from 1 and count only the columns that take part. With "*" the
    // list therefore has to match the table's columns by position.
    SQLUSMALLINT number = 0;
    for (ImexColumn& column : columns) {
        if (!TakesPart(column))
            continue;
        ++number;
        const DbTypeInfo* type = ClassType(ValueClass(column.valueClass));
        // Dates are read as a structure and written out in the session's one form, rather than in
        // whatever text form the driver would choose.
        const bool timestamp = type && type->sqlType == SQL_TIMESTAMP && column.valueClass == imex_value_classes::Date;
        const SQLRETURN read = timestamp ? ReadTimestamp(*calls_, statement.statement, number, column.value)
                                         : ReadText(*calls_, statement.statement, number, column.value);
        if (!Succeeded(read)) {
            ReportError(ErrorMode::FetchAndShow);
            return -1;
        }
        // Fixed-length character columns come back padded to their full width. Both readers set
        // the value whenever they succeed, so it can be dereferenced here.
        TrimTrailingBlanks(*column.value);
    }
    return 1;
}

// Table and condition come from the last SetQuery on this statement; without a condition every row
// of the table is deleted.
int32_t OdbcSession::DeleteRows()
{
    DbStatement& statement = CurrentStatement();
    if (!statement.statement)
        return -1;
    // The condition's value is bound for this one run.
    if (!ExecuteWithCondition(statement,
                              Word(sqlword::DeleteFrom) + " " + QuoteIdentifier(statement.tableName)))
        return -1;
    SQLLEN rows = 0;
    const bool counted = Succeeded(calls_->rowCount(statement.statement, &rows));
    if (!counted)
        ReportError(ErrorMode::FetchAndShow);
    return counted ? int32_t(std::clamp<SQLLEN>(rows, -1, INT32_MAX)) : -1;
}

TableState OdbcSession::TableExists(const std::string& name)
{
    TableState state = TableState::Error;
    const bool asked = WithOwnStatement([&](OdbcHandle statement) {
        // The catalog's name argument is a pattern ("_" and "%" match anything): every answer
        // is compared with the name itself.
        std::string tableType = "TABLE";
        if (!Succeeded(
                calls_->tables(statement, nullptr, 0, nullptr, 0, Chars(name), SQL_NTS, Chars(tableType), SQL_NTS))) {
            ReportError(ErrorMode::FetchAndShow);
            return false;
        }
        // From here on, running out of rows means the table is absent; before the catalog has
        // answered, the state must remain Error.
        state = TableState::Absent;
        for (;;) {
            const SQLRETURN rc = calls_->fetch(statement);
            if (rc == SQL_NO_DATA_FOUND)
                return true;
            if (!Succeeded(rc)) {
                ReportError(ErrorMode::FetchAndShow);
                state = TableState::Error;
                return false;
            }
            std::optional<std::string> found;
            // Column 3 of the catalog's answer is the table name. The comparison below is exact,
            // including upper and lower case.
            if (!Succeeded(ReadText(*calls_, statement, 3, found))) {
                ReportError(ErrorMode::FetchAndShow);
                state = TableState::Error;
                return false;
            }
            if (found && *found == name) {
                state = TableState::Exists;
                return true;
            }
        }
    });
    // A statement that could not be allocated or freed makes the answer Error, even if the name
    // was found.
    return asked ? state : TableState::Error;
}

bool OdbcSession::DropTable(const std::string& name)
{
    // A table that is not there counts as dropped; asking first keeps a failed DROP from
    // spoiling the transaction on sources that end it at the first error.
    const TableState state = TableExists(name);
    if (state == TableState::Absent)
        return true;
    if (state == TableState::Error)
        return false;
    if (TransactionCapable() == kTransactionDataOnly)
        SetAutoCommit(true);
    bool dropped = WithOwnStatement([&](OdbcHandle statement) {
        if (ExecuteDirect(statement, Word(sqlword::DropTable) + " " + QuoteIdentifier(name)))
            return true;
        ReportError(ErrorMode::FetchOnly);
        // These are the ODBC 2 and ODBC 3 states for a missing table: one that vanished after the
        // test above counts as dropped, and no message appears.
        if (error_.StateIs("S0002") || error_.StateIs("42S02"))
            return true;
        ReportError(ErrorMode::ShowFetched);
        return false;
    });
    // The commit comes after the statement has been freed and makes the drop final on sources that
    // keep it in a transaction. If it fails, the table is not reported as dropped.
    if (dropped && !Commit())
        dropped = false;
    SetAutoCommit(false);
    return dropped;
}

std::optional<ImexColumnList> OdbcSession::DescribeTable(const std::string& name)
{
    std::optional<ImexColumnList> list;
    (void)WithOwnStatement([&](OdbcHandle statement) {
        // The query is run only for the shape of its result; no row is fetched. A missing table
        // gives no list and no message, while other errors are shown.
        if (!ExecuteDirect(statement, Word(sqlword::SelectAllFrom) + " " + QuoteIdentifier(name))) {
            ReportError(ErrorMode::FetchOnly);
            if (!error_.StateIs("S0002") && !error_.StateIs("42S02"))
                ReportError(ErrorMode::ShowFetched);
            return false;
        }
        SQLSMALLINT count = 0;
        if (!Succeeded(calls_->numResultCols(statement, &count))) {
            ReportError(ErrorMode::FetchAndShow);
            return false;
        }
        ImexColumnList columns;
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            SQLCHAR columnName[256] = {};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT dataType = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            // The buffer is zeroed and one byte longer than the driver is told, so the name is
            // terminated in any case. Type, digits and nullability are asked for because the call
            // returns them, but only name and size go into the list.
            if (!Succeeded(calls_->describeCol(statement, SQLUSMALLINT(i), columnName,
                                               SQLSMALLINT(sizeof columnName - 1), &nameLength, &dataType, &size,
                                               &digits, &nullable))) {
                ReportError(ErrorMode::FetchAndShow);
                return false;
            }
            ImexColumn column;
            column.number = uint16_t(i);
            column.name = std::string(reinterpret_cast<const char*>(columnName));
            // Long text types can report sizes far above 16 bits; 2147483647 becomes 65535 instead
            // of wrapping around.
            column.width = uint16_t(std::min<SQLULEN>(size, UINT16_MAX));
            columns.push_back(std::move(column));
        }
        // The cursor is closed before the commit, which ends the transaction the SELECT may have
        // opened.
        calls_->freeStmt(statement, SQL_CLOSE);
        if (!Commit())
            return false;
        // The list is handed over only after the commit, so a failure on the way leaves none
        // rather than a partial one. A later failure to free the statement is shown but does not
        // take the list back.
        list = std::move(columns);
        return true;
    });
    return list;
}
