/*
 * Owns one ODBC environment and one connection and drives them through the table of calls in
 * calls_. The constructor loads the SQL words and allocates both handles; Connect or BrowseConnect
 * opens the connection. LoadTypeInfo then asks what the driver can do, reads its types, chooses
 * one for each value class and turns autocommit off, which leaves Commit and Rollback to end the
 * transactions. Statements sit on a stack with currentIndex_ naming the current one, -1 for none.
 * ReportError keeps the last error in error_, so a method can fetch it, decide by its SQLSTATE and
 * show it later.
 */
#include "database/odbc_session.h"

#include "core/res_message.h"
#include "core/string.h"
#include "database/connect_text.h"
#include "database/default_data_source.h"
#include "database/odbc_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kConnectBufferBytes = 512;
// Buffers for these texts are one byte longer than the length given to the driver and start
// zeroed, so the text ends in a null even when the driver fills all it was told of.
constexpr std::size_t kInfoTextBytes = 255;
constexpr std::size_t kStatementCapacity = 10;
constexpr std::size_t kStatementGrowth = 5;
constexpr int kTypeInfoColumns = 13;
// Wide enough for any type name a driver gives: a cut name would make CREATE TABLE write a
// type that does not exist.
constexpr int kTypeInfoWidth = 128;

// The constructor loads just the words listed here; for an id that is missing, Word answers an
// empty text.
constexpr uint16_t kWordIds[] = {
    sqlword::Dsn, sqlword::Uid, sqlword::Pwd, sqlword::CreateTable, sqlword::PrimaryKey,
    sqlword::InsertInto, sqlword::Values, sqlword::Select, sqlword::From, sqlword::Where,
    sqlword::DeleteFrom, sqlword::SelectAllFrom, sqlword::DropTable, sqlword::Yes, sqlword::YesLower,
    sqlword::Semicolon, sqlword::Comma, sqlword::Parameter, sqlword::Star, sqlword::OpenParen,
    sqlword::CloseParen, sqlword::Update, sqlword::Set, sqlword::TimestampOpen, sqlword::TimestampClose,
    sqlword::Equals,
};

// The order must be that of InfoNumber, as the one of the text questions must be that of InfoText:
// an answer is stored under its question's position and read back by the enumerator. The
// assertions below compare the counts only, so two swapped entries would still compile.
constexpr SQLUSMALLINT kNumberQuestions[] = {
    SQL_ACTIVE_STATEMENTS, SQL_ODBC_API_CONFORMANCE, SQL_ODBC_SAG_CLI_CONFORMANCE, SQL_ODBC_SQL_CONFORMANCE,
    SQL_IDENTIFIER_CASE,   SQL_MAX_COLUMN_NAME_LEN,  SQL_MAX_TABLE_NAME_LEN,       SQL_TXN_CAPABLE,
};
constexpr SQLUSMALLINT kTextQuestions[] = {
    SQL_DBMS_NAME, SQL_DRIVER_VER, SQL_ODBC_VER, SQL_DBMS_VER, SQL_ODBC_SQL_OPT_IEF,
};
static_assert(std::size(kNumberQuestions) == std::size_t(InfoNumber::Count));
static_assert(std::size(kTextQuestions) == std::size_t(InfoText::Count));

// A success with a warning counts as success, and the warning is not fetched. The end of the data
// and a request for more data are no successes, so callers that care test for them separately.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

bool Lists(const std::vector<DataSourceEntry>& sources, const char* name)
{
    return std::any_of(sources.begin(), sources.end(),
                       [name](const DataSourceEntry& source) { return CompareNoCase(source.name.c_str(), name) == 0; });
}

// The states in which a driver or the driver manager says it cannot do what was asked:
// IM001 (no such function), S1C00 (ODBC 2) and HYC00 (its ODBC 3 name).
bool NotSupported(const OdbcErrorRecord& error)
{
    return error.StateIs("IM001") || error.StateIs("S1C00") || error.StateIs("HYC00");
}

// ODBC declares its input texts without const, hence the cast. The pointer holds only while the
// string lives unchanged.
SQLCHAR* Chars(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

// Capped at 32767, since a longer size cast to 16 bits could turn negative, and negative lengths
// have meanings of their own in ODBC.
SQLSMALLINT Length(const std::string& text)
{
    return SQLSMALLINT(std::min<std::size_t>(text.size(), std::numeric_limits<SQLSMALLINT>::max()));
}

// A number of the type table, read from its text; 0 for no number.
int32_t NumberFromText(const char* text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    // Text after the digits is ignored, so "12 x" gives 12. The clamp matters where long is wider
    // than 32 bits.
    return int32_t(std::clamp<long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

OdbcSession::OdbcSession() : OdbcSession(OdbcCalls{}) {}

OdbcSession::OdbcSession(const OdbcCalls& calls) : calls_(std::make_unique<const OdbcCalls>(calls))
{
    for (uint16_t id : kWordIds)
        words_[id] = LoadResText(id);
    // Until AskInformation has run, every number counts as not answered and NumberOr gives its
    // caller's fallback.
    numbers_.fill(kInfoNumberFailed);
    statements_.reserve(kStatementCapacity);

    SQLHENV environment = SQL_NULL_HENV;
    if (!Succeeded(calls_->allocEnv(&environment))) {
        // Without an environment SQLError has nothing to ask: the record says so itself.
        error_.Clear();
        // Clear leaves the code at NoData, for which ReportError would show nothing. InvalidHandle
        // gets past that test and makes CompleteErrorRecord fill in the handle error text.
        error_.returnCode = odbcrc::InvalidHandle;
        CompleteErrorRecord(error_);
        ReportError(ErrorMode::ShowFetched);
        return;
    }
    // The member is set only after success, so the destructor frees just what was allocated.
    environment_ = environment;
    SQLHDBC connection = SQL_NULL_HDBC;
    if (!Succeeded(calls_->allocConnect(environment, &connection))) {
        ReportError(ErrorMode::FetchAndShow);
        return;
    }
    connection_ = connection;
}

// Takes things down from the inside out, as ODBC demands: statements, then the connection, then
// the environment. The rollback comes before the disconnect, because a driver refuses to
// disconnect while a transaction is open.
OdbcSession::~OdbcSession()
{
    FreeAllStatements();
    if (ownStatement_)
        calls_->freeStmt(ownStatement_, SQL_DROP);
    if (connection_) {
        if (connected_) {
            calls_->transact(environment_, connection_, SQL_ROLLBACK);
            calls_->disconnect(connection_);
        }
        calls_->freeConnect(connection_);
    }
    if (environment_)
        calls_->freeEnv(environment_);
}

// FetchOnly asks for the error and keeps it, ShowFetched shows the one already kept, and
// FetchAndShow does both. The answer is true only when a message was shown. Fetching overwrites
// error_, so a caller that wants to decide by the state first uses FetchOnly and then ShowFetched,
// not two fetches.
bool OdbcSession::ReportError(ErrorMode mode)
{
    if (mode != ErrorMode::ShowFetched) {
        error_.Clear();
        // SQLError reads from the most specific handle it is given: the statement if there is one,
        // else the connection, else the environment.
        OdbcHandle statement = ownStatement_ ? ownStatement_ : CurrentStatement().statement;
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[kOdbcMessageBytes] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = calls_->error(environment_, connection_, statement, state, &native, message,
                                           SQLSMALLINT(kOdbcMessageBytes), &length);
        error_.returnCode = int16_t(rc);
        // Five characters are copied; the sixth byte is still zero from Clear and ends the state.
        std::memcpy(error_.sqlState, state, 5);
        error_.nativeError = int32_t(native);
        error_.reportedLength = int16_t(length);
        message[kOdbcMessageBytes - 1] = 0;
        error_.message = reinterpret_cast<const char*>(message);
        // The record now says NoData, so a later ShowFetched stays silent too.
        if (rc == SQL_NO_DATA_FOUND)
            return false;
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_INVALID_HANDLE) {
            // SQLError could not say what went wrong.
            error_.message.clear();
        }
        CompleteErrorRecord(error_);
    }
    if (mode == ErrorMode::FetchOnly || error_.returnCode == odbcrc::NoData)
        return false;
    const OdbcErrorTexts texts = ErrorTextsOf(error_);
    ShowErrorArgs3(kOdbcErrorMessageId, texts.state.c_str(), texts.native.c_str(), texts.message.c_str());
    return true;
}

// Walks the driver manager's list from its start on each call. An error is shown and ends the
// walk, and the sources read up to then are still returned.
std::vector<DataSourceEntry> OdbcSession::DriverManagerSources()
{
    std::vector<DataSourceEntry> sources;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[32] = {};
        SQLCHAR description[kInfoTextBytes + 1] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        const SQLRETURN rc = calls_->dataSources(environment_, direction, name, SQLSMALLINT(sizeof name), &nameLength,
                                                 description, SQLSMALLINT(kInfoTextBytes), &descriptionLength);
        if (rc == SQL_NO_DATA_FOUND)
            break;
        if (!Succeeded(rc)) {
            ReportError(ErrorMode::FetchAndShow);
            break;
        }
        sources.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(description)});
        direction = SQL_FETCH_NEXT;
    }
    return sources;
}

std::optional<std::vector<DataSourceEntry>> OdbcSession::DataSources()
{
    // The default source is added only when it has a database path and the driver manager does not
    // list the same name, compared without regard to case, so it cannot appear twice.
    std::vector<DataSourceEntry> sources = DriverManagerSources();
    if (!DefaultDataSource::DatabasePath().empty() && !Lists(sources, DefaultDataSource::kName))
        sources.push_back({DefaultDataSource::kName, DefaultDataSource::kDescription});
    if (sources.empty())
        return std::nullopt;
    return sources;
}

std::string OdbcSession::TextForDriver(const std::string& text, bool& viaDefaultSource)
{
    viaDefaultSource = false;
    // A source of that name that the driver manager knows is the one meant.
    if (!DefaultDataSource::NamedIn(text) || Lists(DriverManagerSources(), DefaultDataSource::kName))
        return text;
    const std::optional<std::string> driverText = DefaultDataSource::DriverText(text);
    // If no driver text can be made, the text goes out as it came and counts as an ordinary
    // connection.
    viaDefaultSource = driverText.has_value();
    return driverText.value_or(text);
}

// Answers 0 when connected and -1 when not. On success out is the text completed by the driver;
// when this method itself gives up, out is the caller's text again.
int16_t OdbcSession::Connect(win::HWND, const std::string& text, std::string& out, bool prompt, bool report)
{
    SQLCHAR buffer[kConnectBufferBytes] = {};
    SQLSMALLINT length = 0;
    bool viaDefaultSource = false;
    const std::string sent = TextForDriver(text, viaDefaultSource);
    const SQLRETURN rc = calls_->driverConnect(connection_, nullptr, Chars(sent), Length(sent), buffer,
                                               SQLSMALLINT(kConnectBufferBytes - 1), &length,
                                               prompt ? SQL_DRIVER_COMPLETE : SQL_DRIVER_NOPROMPT);
    if (Succeeded(rc)) {
        buffer[kConnectBufferBytes - 1] = 0;
        out = reinterpret_cast<const char*>(buffer);
        if (viaDefaultSource)
            out = DefaultDataSource::CompletedText(out);
        connected_ = true;
        return 0;
    }
    // Fetched without showing, because IM001 only means that SQLDriverConnect is not there. The
    // plain SQLConnect is tried then, and the user sees no message for the first attempt.
    ReportError(ErrorMode::FetchOnly);
    if (error_.StateIs("IM001"))
        return ConnectWithoutDriverConnect(text, out, report);
    if (report)
        ReportError(ErrorMode::ShowFetched);
    out = text;
    EndFailedConnection();
    return -1;
}

// SQLConnect takes source, user and password as three arguments, so they are picked out of the
// connection text. The caller's out is set before the call and thus holds the same text whether it
// succeeds or fails.
int16_t OdbcSession::ConnectWithoutDriverConnect(const std::string& text, std::string& out, bool report)
{
    const LoginKeywords keywords{Word(sqlword::Dsn), Word(sqlword::Uid), Word(sqlword::Pwd)};
    const LoginValues values = SplitLoginValues(text, keywords);
    out = CutBeforeLastLoginKeyword(text, keywords);
    const SQLRETURN rc = calls_->connect(connection_, Chars(values.dsn), Length(values.dsn), Chars(values.uid),
                                         Length(values.uid), Chars(values.pwd), Length(values.pwd));
    if (Succeeded(rc)) {
        connected_ = true;
        return 0;
    }
    ReportError(report ? ErrorMode::FetchAndShow : ErrorMode::FetchOnly);
    EndFailedConnection();
    return -1;
}

void OdbcSession::EndFailedConnection()
{
    // The error the user was told of stays the record to look at afterwards.
    const OdbcErrorRecord failure = error_;
    // On a connection that never opened, SQLDisconnect fails with 08003, which Disconnect takes as
    // done without a message. Its fetch has by then overwritten error_, hence the copy.
    Disconnect(true);
    error_ = failure;
}

// Answers 0 when connected, 1 when the driver needs more and -1 on failure. With 1, out holds what
// the driver asks for, connected_ is still unset, and the caller is expected to call again with
// the values filled in.
int16_t OdbcSession::BrowseConnect(win::HWND owner, const std::string& text, std::string& out)
{
    bool viaDefaultSource = false;
    const std::string sent = TextForDriver(text, viaDefaultSource);
    // The default source's driver needs nothing but its file, which the name gives: it is
    // connected to at once, as a driver that cannot browse would be.
    if (viaDefaultSource)
        return Connect(owner, text, out, true, true);
    SQLCHAR buffer[kConnectBufferBytes] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = calls_->browseConnect(connection_, Chars(sent), Length(sent), buffer,
                                               SQLSMALLINT(kConnectBufferBytes - 1), &length);
    buffer[kConnectBufferBytes - 1] = 0;
    if (Succeeded(rc)) {
        out = reinterpret_cast<const char*>(buffer);
        connected_ = true;
        return 0;
    }
    if (rc == SQL_NEED_DATA) {
        out = reinterpret_cast<const char*>(buffer);
        return 1;
    }
    // As in Connect, the state decides before anything is shown: IM001 means that browsing is not
    // supported, and Connect takes over with prompting and reporting on.
    ReportError(ErrorMode::FetchOnly);
    if (error_.StateIs("IM001"))
        return Connect(owner, text, out, true, true);
    ReportError(ErrorMode::ShowFetched);
    out = text;
    EndFailedConnection();
    return -1;
}

bool OdbcSession::Disconnect(bool report)
{
    const SQLRETURN rc = calls_->disconnect(connection_);
    if (rc == SQL_SUCCESS) {
        connected_ = false;
        return true;
    }
    ReportError(ErrorMode::FetchOnly);
    // State 08003 says that the connection was not open, which is what the caller wanted.
    if (rc == SQL_SUCCESS_WITH_INFO || error_.StateIs("08003")) {
        connected_ = false;
        return true;
    }
    if (report)
        ReportError(ErrorMode::ShowFetched);
    // After any other failure connected_ keeps its value, so the destructor tries again for an
    // open connection.
    return false;
}

bool OdbcSession::PushStatement()
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!Succeeded(calls_->allocStmt(connection_, &statement))) {
        ReportError(ErrorMode::FetchAndShow);
        return false;
    }
    // Growing moves the entries, so a reference or pointer to a DbStatement taken before a push
    // may dangle after it.
    if (statements_.size() == statements_.capacity())
        statements_.reserve(statements_.capacity() + kStatementGrowth);
    DbStatement entry;
    entry.statement = statement;
    statements_.push_back(std::move(entry));
    // The new statement becomes the current one, even if the current one was further down the
    // stack.
    currentIndex_ = int16_t(statements_.size() - 1);
    return true;
}

// Frees the current statement, which need not be the top one, and makes the one below it current.
// With three entries and index 1, two remain and the index becomes 0; popping index 0 leaves -1,
// no current statement, even when others remain above. If the driver refuses to free the handle,
// stack and index stay as they were.
bool OdbcSession::PopStatement()
{
    if (currentIndex_ < 0)
        return false;
    if (!Succeeded(calls_->freeStmt(CurrentStatement().statement, SQL_DROP))) {
        ReportError(ErrorMode::FetchAndShow);
        return false;
    }
    statements_.erase(statements_.begin() + currentIndex_);
    currentIndex_ = int16_t(std::min<int>(currentIndex_ - 1, int(statements_.size()) - 1));
    return true;
}

// Steps towards the bottom of the stack. From index 0 it goes to -1, and from there it stays at
// -1.
void OdbcSession::PreviousStatement()
{
    currentIndex_ = int16_t(std::min<int>(currentIndex_ - 1, int(statements_.size()) - 1));
    if (currentIndex_ < 0)
        currentIndex_ = -1;
}

// Steps towards the top. From -1 it starts again at the bottom, and past the top, or on an empty
// stack, it gives -1.
void OdbcSession::NextStatement()
{
    currentIndex_ = int16_t(currentIndex_ < 0 ? 0 : currentIndex_ + 1);
    if (currentIndex_ >= int16_t(statements_.size()))
        currentIndex_ = -1;
}

void OdbcSession::FreeAllStatements()
{
    // Starting at the top lets each pop step down by one, so the index reaches -1 just when the
    // stack is empty.
    currentIndex_ = int16_t(int(statements_.size()) - 1);
    while (currentIndex_ >= 0) {
        if (!PopStatement()) {
            // A handle the driver will not free is dropped from the stack all the same, so
            // that the stack empties.
            statements_.erase(statements_.begin() + currentIndex_);
            currentIndex_ = int16_t(int(statements_.size()) - 1);
        }
    }
}

bool OdbcSession::Commit()
{
    if (Succeeded(calls_->transact(environment_, connection_, SQL_COMMIT)))
        return true;
    ReportError(ErrorMode::FetchAndShow);
    return false;
}

bool OdbcSession::Rollback()
{
    if (Succeeded(calls_->transact(environment_, connection_, SQL_ROLLBACK)))
        return true;
    ReportError(ErrorMode::FetchOnly);
    // A driver without transactions is no news to the user: the answer is still false, but no
    // message appears.
    if (!NotSupported(error_))
        ReportError(ErrorMode::ShowFetched);
    return false;
}

// Has no result to test, so LoadTypeInfo goes on even when the driver refuses. A driver that lacks
// the option is passed over without a message.
void OdbcSession::SetAutoCommit(bool on)
{
    if (Succeeded(calls_->setConnectOption(connection_, SQL_AUTOCOMMIT, on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)))
        return;
    ReportError(ErrorMode::FetchOnly);
    if (!NotSupported(error_))
        ReportError(ErrorMode::ShowFetched);
}

void OdbcSession::AskInformation()
{
    for (std::size_t i = 0; i < std::size(kTextQuestions); ++i) {
        SQLCHAR buffer[kInfoTextBytes + 1] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            calls_->getInfo(connection_, kTextQuestions[i], buffer, SQLSMALLINT(kInfoTextBytes), &length);
        // A question the driver cannot answer leaves an empty text here, or kInfoNumberFailed
        // among the numbers, and shows no message.
        texts_[i] = Succeeded(rc) ? reinterpret_cast<const char*>(buffer) : "";
    }
    for (std::size_t i = 0; i < std::size(kNumberQuestions); ++i) {
        // Every one of these answers is a 16-bit number (SQLUSMALLINT, or SQLSMALLINT for the
        // conformance levels, all of which are small and not negative). The second half of the
        // buffer only catches a driver that writes four bytes all the same.
        SQLUSMALLINT answer[2] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            calls_->getInfo(connection_, kNumberQuestions[i], answer, SQLSMALLINT(sizeof answer[0]), &length);
        numbers_[i] = Succeeded(rc) ? int32_t(answer[0]) : kInfoNumberFailed;
    }
    SQLCHAR quote[8] = {};
    SQLSMALLINT quoteLength = 0;
    // A driver that cannot quote identifiers answers with a blank; the quote then stays empty, as
    // it does when the question fails.
    identifierQuote_.clear();
    if (Succeeded(calls_->getInfo(connection_, SQL_IDENTIFIER_QUOTE_CHAR, quote, SQLSMALLINT(sizeof quote - 1),
                                  &quoteLength)) &&
        quote[0] != ' ')
        identifierQuote_ = reinterpret_cast<const char*>(quote);
    const std::string& ief = Text(InfoText::IntegrityEnhancement);
    // Only the beginning of the answer is compared, with either spelling of the word.
    integrityEnhancement_ = !ief.empty() && (ief.compare(0, Word(sqlword::Yes).size(), Word(sqlword::Yes)) == 0 ||
                                             ief.compare(0, Word(sqlword::YesLower).size(), Word(sqlword::YesLower)) == 0);
}

bool OdbcSession::ReadTypeTable()
{
    types_.clear();
    if (!PushStatement())
        return false;
    DbStatement& statement = CurrentStatement();
    // A failure is shown but does not end the method: the fetch loop then finds no rows, the table
    // stays empty, and the statement is still popped below.
    if (!Succeeded(calls_->getTypeInfo(statement.statement, SQL_ALL_TYPES)))
        ReportError(ErrorMode::FetchAndShow);
    // The result set is already there: the fetches bind without building a SELECT.
    statement.queryPending = 1;
    // The driver writes each fetched row straight into these arrays, so they must stay in place
    // until the last fetch.
    char columns[kTypeInfoColumns][kTypeInfoWidth + 1] = {};
    SQLLEN indicators[kTypeInfoColumns] = {};
    for (int c = 0; c < kTypeInfoColumns; ++c)
        calls_->bindCol(statement.statement, SQLUSMALLINT(c + 1), SQL_C_CHAR, columns[c], kTypeInfoWidth + 1,
                        &indicators[c]);
    statement.queryPending = 0;
    // Column numbers start at 1, as ODBC counts them. NULL reads as an empty text, and so does a
    // column that could not be bound, since its buffer and indicator stay zero.
    auto column = [&](int number) -> const char* {
        return indicators[number - 1] == SQL_NULL_DATA ? "" : columns[number - 1];
    };
    for (;;) {
        std::memset(columns, 0, sizeof columns);
        const SQLRETURN rc = calls_->fetch(statement.statement);
        if (!Succeeded(rc))
            break;
        DbTypeInfo entry;
        // CREATE TABLE writes the type name; the local name (NULL in some drivers) is only
        // shown, the type name standing in for it when there is none.
        entry.typeName = column(1);
        entry.name = *column(13) ? column(13) : column(1);
        entry.sqlType = int16_t(NumberFromText(column(2)));
        entry.precision = NumberFromText(column(3));
        entry.literalPrefix = column(4);
        entry.literalSuffix = column(5);
        // Column 6 names the parameters a type takes in CREATE TABLE, such as a length; it is
        // empty or NULL for a type that takes none.
        entry.takesLength = *column(6) ? 1 : 0;
        // ODBC answers 0 for no, 1 for yes and 2 for unknown; unknown counts as not nullable.
        entry.nullable = NumberFromText(column(7)) == 1 ? 1 : 0;
        if (!entry.typeName.empty())
            types_.push_back(std::move(entry));
    }
    return PopStatement();
}

// Needs an open connection. The type table is read before the choice because the choice consists
// of positions in types_, which hold only until that table is read again. When no choice is
// possible the user is told, and autocommit is left as it was.
bool OdbcSession::LoadTypeInfo()
{
    AskInformation();
    ReadTypeTable();
    classTypes_.fill(0);
    displaySizes_.clear();
    const std::optional<ClassChoice> choice = ChooseClassTypes(types_);
    if (!choice) {
        ShowError(kNoCharacterTypeId);
        return false;
    }
    classTypes_[std::size_t(ValueClass::Text)] = choice->text;
    classTypes_[std::size_t(ValueClass::Number)] = choice->number;
    classTypes_[std::size_t(ValueClass::DateTime)] = choice->dateTime;
    for (ValueClass valueClass : {ValueClass::Text, ValueClass::Number, ValueClass::DateTime}) {
        const DbTypeInfo& type = types_[classTypes_[std::size_t(valueClass)]];
        // The sizes are kept by SQL type, so classes that share a type share one entry, and the
        // last of them sets it.
        displaySizes_[type.sqlType] = DisplaySizeCodeOf(type.sqlType, type.precision);
    }
    // From here on changes last only once Commit has run; the destructor rolls back what is still
    // open.
    SetAutoCommit(false);
    return true;
}

int16_t OdbcSession::NumberOr(InfoNumber question, int16_t failed) const
{
    const int32_t answer = numbers_[std::size_t(question)];
    if (answer == kInfoNumberFailed)
        return failed;
    // An answer can be as large as 65535, which a plain cast would turn into -1; it is given as
    // 32767 instead.
    return int16_t(std::clamp<int32_t>(answer, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Null when the index lies outside the table, as before LoadTypeInfo, when the table is empty. The
// pointer goes into types_ and must not be kept across another LoadTypeInfo.
const DbTypeInfo* OdbcSession::ClassType(ValueClass valueClass) const
{
    const std::size_t index = classTypes_[std::size_t(valueClass)];
    return index < types_.size() ? &types_[index] : nullptr;
}

std::string OdbcSession::ClassTypeName(ValueClass valueClass) const
{
    const DbTypeInfo* type = ClassType(valueClass);
    // This is the name for display, which may be the driver's local one; CREATE TABLE needs
    // typeName.
    return type ? type->name : std::string();
}

void OdbcSession::ClassLiterals(ValueClass valueClass, std::string& prefix, std::string& suffix) const
{
    const DbTypeInfo* type = ClassType(valueClass);
    // Both texts are written even without a type, so nothing the caller had in them remains.
    prefix = type ? type->literalPrefix : std::string();
    suffix = type ? type->literalSuffix : std::string();
}

// 0 means either that the class has no type or that no size is stored for it.
int32_t OdbcSession::ClassDisplaySize(ValueClass valueClass) const
{
    const DbTypeInfo* type = ClassType(valueClass);
    if (!type)
        return 0;
    const auto found = displaySizes_.find(type->sqlType);
    return found == displaySizes_.end() ? 0 : found->second;
}

const std::string& OdbcSession::Word(uint16_t id) const
{
    // A lasting empty string, so that a reference can be returned for an unknown id without adding
    // an entry to words_.
    static const std::string none;
    const auto found = words_.find(id);
    return found == words_.end() ? none : found->second;
}
