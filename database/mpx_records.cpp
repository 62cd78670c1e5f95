// The MPX file's lines, fields and value conversions.
#include "database/mpx_records.h"

#include "calendar/date_text.h"
#include "core/res_message.h"
#include "core/string.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kStandardCalendarId = 5200;
constexpr uint16_t kNotAvailableId = 5201;
constexpr uint16_t kFirstConstraintWordId = 5210;
constexpr uint16_t kFirstPriorityWordId = 5220;
constexpr uint16_t kCurrencySymbolId = 5376;
constexpr uint16_t kThousandsSeparatorId = 5377;
constexpr uint16_t kQuoteId = 5379;
constexpr uint16_t kSeparatorId = 5380;
constexpr int16_t kWordCapacity = 81;
// Character 127 stands for a line break inside a field.
constexpr char kLineBreakMark = 127;

// The value parsers take a String: a field is handed to them as the text before any NUL it
// holds (what a copy made from its C text holds), in room of its own, so that the fields read
// by the hundred thousand in a large file cost no allocation.
constexpr int kFieldRoom = 64;
// A date or a time of day as the program writes it is far shorter.
constexpr int kFieldTextRoom = 255;
using FieldInRoom = StringInRoom<kFieldRoom>;

FieldInRoom InRoom(const std::string& field)
{
    return FieldInRoom(field.c_str(), ::strnlen(field.c_str(), field.size()));
}

// The fallback keeps the reader working when the string table has no text for the id.
char FirstCharOf(uint16_t id, char fallback)
{
    const std::string text = LoadResText(id, 2);
    return text.empty() ? fallback : text[0];
}

}  // namespace

// A state without a case gives 0, which MpxStateMessage turns into an empty text.
uint16_t MpxStateMessageId(int16_t state)
{
    switch (state) {
    case MpxState::NoMemory:
        return 5401;
    case MpxState::OpenFailed:
        return 5402;
    case MpxState::ReadFailed:
        return 5403;
    case MpxState::IllegalRecordNumber:
        return 5410;
    case MpxState::TextAfterQuote:
        return 5411;
    case MpxState::EmptyHeader:
        return 5412;
    case MpxState::OutOfOrder:
        return 5413;
    case MpxState::UndefinedBaseCalendar:
        return 5414;
    case MpxState::UnknownFieldName:
        return 5415;
    case MpxState::RejectedValue:
        return 5416;
    case MpxState::UnknownResource:
        return 5417;
    case MpxState::AssignmentRefused:
        return 5418;
    case MpxState::UnknownFieldNumber:
        return 5419;
    case MpxState::NoWorkdays:
        return 5420;
    case MpxState::BadWorkRanges:
        return 5421;
    case MpxState::InvalidDate:
        return 5423;
    case MpxState::InvalidDuration:
        return 5424;
    default:
        return 0;
    }
}

std::string MpxStateMessage(int16_t state, int32_t lineNumber)
{
    const uint16_t id = MpxStateMessageId(state);
    if (id == 0)
        return {};
    const std::string format = LoadResText(id);
    if (state < 20)
        return format;
    // The message's own "%d" receives the line number; nothing else of it is a format.
    std::string text;
    const std::size_t at = format.find("%d");
    if (at == std::string::npos)
        return format;
    // The 2 skips the "%d" itself. The number is spliced in rather than formatted, so other
    // percent signs in the message come through unchanged.
    text = format.substr(0, at) + std::to_string(lineNumber) + format.substr(at + 2);
    return text;
}

// The separator taken here holds only until ReadHeader replaces it with the file's own. The
// currency symbol and thousands separator can be changed later through their setters, while the
// quote stays for the reader's whole life.
MpxRecordReader::MpxRecordReader()
    : separator_(FirstCharOf(kSeparatorId, ',')), quote_(FirstCharOf(kQuoteId, '"')),
      currencySymbol_(FirstCharOf(kCurrencySymbolId, '$')),
      thousandsSeparator_(FirstCharOf(kThousandsSeparatorId, ',')),
      notAvailable_(LoadResText(kNotAvailableId, kWordCapacity)),
      defaultCalendar_(LoadResText(kStandardCalendarId, kWordCapacity))
{
    // The ids must stay consecutive and in order: the word at 5210 + i is the one for which
    // ReadConstraint returns i, so the last, index 7, is at 5217. The priority words follow the
    // same scheme from 5220 to 5229.
    for (int i = 0; i < kConstraintWords; ++i)
        constraintWords_[std::size_t(i)] = LoadResText(uint16_t(kFirstConstraintWordId + i), kWordCapacity);
    for (int i = 0; i < kPriorityWords; ++i)
        priorityWords_[std::size_t(i)] = LoadResText(uint16_t(kFirstPriorityWordId + i), kWordCapacity);
    line_.reserve(kLineReserve);
    field_.reserve(kLineReserve);
}

// ---- The file ----

bool MpxRecordReader::Open(const char* path)
{
    file_.reset(new (std::nothrow) DiskFile(path ? path : ""));
    if (!file_ || file_->Open(kFileReadDenyNone) != 0) {
        file_.reset();
        state_ = MpxState::OpenFailed;
        return false;
    }
    lines_ = std::make_unique<BufferedLineReader>(*file_);
    ended_ = false;
    return true;
}

void MpxRecordReader::Close()
{
    lines_.reset();
    if (file_)
        (void)file_->Close();
    file_.reset();
}

bool MpxRecordReader::ReadLine(bool& eof)
{
    eof = false;
    if (!file_ || ended_) {
        eof = true;
        return true;
    }
    // The line is read into a text kept from line to line, then traded with the current line.
    std::string& text = nextLine_;
    if (lines_->ReadLine(text, eof) != 0) {
        state_ = MpxState::ReadFailed;
        return false;
    }
    if (eof) {
        // A last line that the end of the file ends, not a line break, is a line like any
        // other: a file made by hand would otherwise lose its last record without a word.
        if (text.empty())
            return true;
        ended_ = true;
        eof = false;
    }
    codePage_.ToWindows1252(text);
    line_.swap(text);
    position_ = 0;
    return true;
}

bool MpxRecordReader::ReadHeader()
{
    bool eof = false;
    if (!ReadLine(eof)) {
        state_ = MpxState::Ok;  // a header that cannot be read ends the reading silently
        return false;
    }
    if (eof)
        return false;
    lineNumber_ = 1;
    // The separator is the fourth character, so a line of three or fewer cannot supply one.
    if (line_.size() <= 3) {
        state_ = MpxState::EmptyHeader;
        return true;
    }
    separator_ = line_[3];
    // "MPX", the program that wrote the file, its version, then the code page of its texts.
    position_ = 0;
    // With "MPX;Prog;4.0;ANSI" the separator becomes ";", the loop passes over "MPX", "Prog" and
    // "4.0", and the next call yields "ANSI".
    for (int field = 0; field < 3; ++field)
        NextField();
    codePage_ = MpxCodePage::Named(NextField());
    state_ = MpxState::Ok;  // the header's own quoting is not checked
    return true;
}

bool MpxRecordReader::NextRecord(int16_t& recordNumber)
{
    bool eof = false;
    // The end of the file and a read error both stop the caller's loop; only State() tells them
    // apart, as a read error sets state 3.
    if (!ReadLine(eof) || eof)
        return false;
    // Every line handed out is counted, blank ones too, so the number matches the file. A blank
    // line gives record number -1.
    ++lineNumber_;
    recordNumber = ReadInt(-1);
    return true;
}

void MpxRecordReader::SetLine(const std::string& line)
{
    line_ = line;
    position_ = 0;
}

// ---- Fields ----

namespace {

// Cuts the field at position from the line into field, moving position past it and its
// separator; false when a character other than the separator follows a closing quote (it
// stays in the line).
bool CutField(const std::string& line, std::size_t& position, char separator, char quote, bool allowLineBreaks,
              std::string& field)
{
    field.clear();
    const std::size_t end = line.size();
    // Fields missing at the end of a line read as empty, without an error, so the value readers
    // give their defaults for them.
    if (position >= end)
        return true;
    // A quote has a meaning only as the first character of a field; further on in a plain field it
    // is ordinary text.
    if (line[position] == quote) {
        ++position;
        while (position < end) {
            const char c = line[position];
            if (c == quote) {
                // A doubled quote is text: "5"" pipe" gives 5" pipe. If the closing quote is
                // missing, the field runs to the end of the line, separators included, and no
                // error results.
                if (position + 1 < end && line[position + 1] == quote) {
                    field += quote;
                    position += 2;
                    continue;
                }
                ++position;  // the closing quote
                break;
            }
            if (allowLineBreaks && c == kLineBreakMark)
                field += "\r\n";
            else
                field += c;
            ++position;
        }
    } else {
        while (position < end && line[position] != separator) {
            const char c = line[position];
            field += allowLineBreaks && c == kLineBreakMark ? '\n' : c;
            ++position;
        }
    }
    if (position < end) {
        // The position stays on the stray character, so the next call starts there: "ab"x,1 gives
        // ab with an error, then x, then 1.
        if (line[position] != separator)
            return false;
        ++position;
    }
    return true;
}

}  // namespace

const std::string& MpxRecordReader::NextField(bool allowLineBreaks)
{
    // Success leaves state_ alone, so an earlier error is not wiped out by later good fields. The
    // returned reference is to field_, which the next read overwrites.
    if (!CutField(line_, position_, separator_, quote_, allowLineBreaks, field_))
        state_ = MpxState::TextAfterQuote;
    return field_;
}

// Works on a copy of the position and ignores the result of the cut, so peeking neither moves the
// reader nor sets state 22. An n of 0 is the next field.
std::string MpxRecordReader::PeekField(std::size_t n) const
{
    std::size_t position = position_;
    std::string field;
    for (std::size_t i = 0; i <= n; ++i)
        (void)CutField(line_, position, separator_, quote_, false, field);
    return field;
}

void MpxRecordReader::RemoveAll(char c) { field_.erase(std::remove(field_.begin(), field_.end(), c), field_.end()); }

bool MpxRecordReader::EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The size check must come first, since std::equal would otherwise read past the end of a
    // shorter b. The casts are needed because std::tolower is undefined for negative char values,
    // which accented letters can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// ---- Values ----

char MpxRecordReader::ReadChar(char fallback)
{
    NextField();
    return field_.empty() ? fallback : field_[0];
}

int16_t MpxRecordReader::ReadInt(int16_t fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    if (field_.empty())
        return fallback;
    int16_t value = 0;
    return InRoom(field_).Text().ToInt(value) ? value : fallback;
}

int16_t MpxRecordReader::ReadTime(int16_t fallback)
{
    NextField();
    if (field_.empty())
        return fallback;
    int16_t minute = kNoTimeOfDay;
    if (ParseTime(InRoom(field_).Text(), minute) <= 0)
        return kNoTimeOfDay;
    return minute;
}

int32_t MpxRecordReader::ReadDate(int32_t fallback)
{
    NextField();
    MpxDate date;
    return FieldAsDate(date) ? date.day : fallback;
}

int32_t MpxRecordReader::ReadDateOrNotAvailable(int32_t fallback)
{
    NextField();
    // The word is tested here first because FieldAsDate would also clear it but then answer false,
    // and the result would be the fallback instead of -1.
    if (EqualsIgnoringCase(field_, notAvailable_)) {
        field_.clear();
        return -1;
    }
    MpxDate date;
    return FieldAsDate(date) ? date.day : fallback;
}

bool MpxRecordReader::FieldAsDate(MpxDate& date)
{
    // The not-available word stands for no date wherever a date may stand.
    if (EqualsIgnoringCase(field_, notAvailable_))
        field_.clear();
    if (field_.empty())
        return false;
    if (!ParseMpxDate(field_, dateOrder_, date)) {
        state_ = MpxState::InvalidDate;
        field_.clear();  // nothing of it goes on to a record
        return false;
    }
    // The field is handed on to the records' own date checks: in their form.
    char room[kFieldTextRoom + 1];
    String text(kFieldTextRoom, room);
    FormatDate(date.day, text, false);
    field_ = text.Text();
    return true;
}

DateTime MpxRecordReader::ReadDateTime(DateTime fallback)
{
    NextField();
    MpxDate date;
    if (!FieldAsDate(date))
        return fallback;
    if (date.minute < 0) {
        // A date alone takes the time the program gives a date without one.
        DateTime value = fallback;
        return ParseDateTime(InRoom(field_).Text(), value) > 0 ? value : DateTime(date.day) * 1440;
    }
    char room[kFieldTextRoom + 1];
    String time(kFieldTextRoom, room);
    FormatTime(date.minute, time, false);
    field_ += " ";
    field_ += time.Text();
    return DateTime(date.day) * 1440 + date.minute;
}

int32_t MpxRecordReader::ReadLong(int32_t fallback)
{
    NextField();
    if (field_.empty())
        return fallback;
    int32_t value = 0;
    return InRoom(field_).Text().ToLong(value) ? value : fallback;
}

int32_t MpxRecordReader::ReadConstraint(int32_t fallback)
{
    NextField();
    if (field_.empty())
        return fallback;
    // The search runs from the last word down, so if two words are the same the higher index wins.
    for (int i = kConstraintWords - 1; i >= 0; --i)
        if (EqualsIgnoringCase(field_, constraintWords_[std::size_t(i)]))
            return i;
    return -1;
}

int32_t MpxRecordReader::ReadPriority(int32_t fallback)
{
    NextField();
    if (field_.empty())
        return fallback;
    for (int i = kPriorityWords - 1; i >= 0; --i)
        if (EqualsIgnoringCase(field_, priorityWords_[std::size_t(i)]))
            return i + 1;
    return 0;
}

UnitsValue MpxRecordReader::ReadUnits(const UnitsValue* fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    RemoveAll(currencySymbol_);
    if (field_.empty())
        return fallback ? *fallback : UnitsValue{0.0, kUnitHour};
    UnitsValue value{0.0, kUnitHour};
    if (ParseUnitsValue(InRoom(field_).Text(), value) < 0)
        return UnitsValue{0.0, kUnitHour};
    return value;
}

UnitsValue MpxRecordReader::ReadDuration(const UnitsValue* fallback)
{
    NextField();
    if (field_.empty())
        return fallback ? *fallback : UnitsValue{0.0, kUnitHour};
    MpxDuration duration;
    // A negative duration is refused like an unreadable one. The thousands separator goes to the
    // parser instead of being removed beforehand.
    if (!ParseMpxDuration(field_, kUnitDay, thousandsSeparator_, false, duration) || duration.amount < 0) {
        state_ = MpxState::InvalidDuration;
        field_.clear();
        return UnitsValue{0.0, kUnitDay};
    }
    field_ = ProgramDurationText(duration);
    // The value is held in minutes and keeps its unit for display: an amount of 2 in a unit of 60
    // minutes becomes 120.
    return UnitsValue{duration.amount * MinutesPerRateUnit(duration.unit), duration.unit};
}

RateValue MpxRecordReader::ReadRate(const RateValue* fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    RemoveAll(currencySymbol_);
    if (field_.empty())
        return fallback ? *fallback : RateValue{0.0, kUnitHour, kUnitHour};
    RateValue value{0.0, kUnitHour, kUnitHour};
    if (ParseRate(InRoom(field_).Text(), value, false) < 0)
        return RateValue{0.0, kUnitHour, kUnitHour};
    return value;
}

// "$1,200.50" is reduced to "1200.50" before conversion. A field holding nothing but the symbol
// ends up empty and so gives the fallback.
double MpxRecordReader::ReadMoney(double fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    RemoveAll(currencySymbol_);
    return FieldAsReal(fallback);
}

double MpxRecordReader::ReadNumber(double fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    return FieldAsReal(fallback);
}

double MpxRecordReader::FieldAsReal(double fallback) const
{
    if (field_.empty())
        return fallback;
    double value = 0.0;
    if (InRoom(field_).Text().ToReal(value) <= 0)
        return 0.0;
    return value;
}

double MpxRecordReader::ReadPercent(double fallback)
{
    NextField();
    RemoveAll(thousandsSeparator_);
    if (field_.empty())
        return fallback;
    double value = 0.0;
    if (ParsePercent(InRoom(field_).Text(), value) < 0)
        return 0.0;
    return value;
}

const std::string& MpxRecordReader::ReadText(const char* fallback)
{
    NextField();
    // The default is written into field_ itself, so Field() returns it afterwards as well.
    if (field_.empty() && fallback)
        field_ = fallback;
    return field_;
}
