// Reading an MPX exchange file: its lines (a header line, then one record per line whose
// first field is the record number), the fields cut from the front of each line, and the
// conversions of a field's text into the values the records carry.
//
// The reader keeps the import's state: 0 while all goes well, else the first error met
// (MpxState). It never throws. Lines are kept whole, however long; their texts are turned
// from the code page the header names into Windows-1252.
#pragma once

#include "calendar/date_time.h"
#include "calendar/duration_text.h"
#include "core/disk_file.h"
#include "database/buffered_line_reader.h"
#include "database/mpx_code_pages.h"
#include "database/mpx_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The states of an import: 0 runs well, every other value names the first error.
namespace MpxState {
inline constexpr int16_t Ok = 0;
inline constexpr int16_t NoMemory = 1;
inline constexpr int16_t OpenFailed = 2;
inline constexpr int16_t ReadFailed = 3;
inline constexpr int16_t IllegalRecordNumber = 21;
inline constexpr int16_t TextAfterQuote = 22;
inline constexpr int16_t EmptyHeader = 23;
inline constexpr int16_t OutOfOrder = 24;
inline constexpr int16_t UndefinedBaseCalendar = 25;
inline constexpr int16_t UnknownFieldName = 26;
inline constexpr int16_t RejectedValue = 27;
inline constexpr int16_t UnknownResource = 28;
inline constexpr int16_t AssignmentRefused = 29;
inline constexpr int16_t UnknownFieldNumber = 30;
inline constexpr int16_t NoWorkdays = 31;
inline constexpr int16_t BadWorkRanges = 32;
inline constexpr int16_t InvalidDate = 33;
inline constexpr int16_t InvalidDuration = 34;
}  // namespace MpxState

// The message of a state (0 for state 0): states below 20 are warnings shown as they stand,
// the others errors that name the line ("%d").
uint16_t MpxStateMessageId(int16_t state);
// The message text of a state, the line number put in for "%d"; empty for state 0.
std::string MpxStateMessage(int16_t state, int32_t lineNumber);

class MpxRecordReader {
public:
    // Room made for a line at the start; a longer line is kept whole all the same.
    static constexpr std::size_t kLineReserve = 4096;
    static constexpr int kConstraintWords = 8;
    static constexpr int kPriorityWords = 10;

    // The separators, quote and words of the string table.
    MpxRecordReader();
    MpxRecordReader(const MpxRecordReader&) = delete;
    MpxRecordReader& operator=(const MpxRecordReader&) = delete;

    // ---- The file ----
    // Opens the file for reading, other readers and writers allowed; false (state 2) when it
    // cannot be opened.
    bool Open(const char* path);
    void Close();
    // Reads the header line: false when the file ends or fails on it (nothing to read, no
    // message). Its first three characters are dropped unchecked; the next one becomes the
    // field separator, and a header without one sets state 23 (the answer is then true, so
    // that the caller stops for the state). Its fourth field names the code page of the
    // lines that follow.
    bool ReadHeader();
    // Reads the next line and its record number: false at the end of the file or on a read
    // error (state 3). A last line without a line break is read like any other. A line whose
    // first field is no integer gives -1.
    bool NextRecord(int16_t& recordNumber);
    // Takes a line as if read from the file (the field reader's tests and the first field).
    void SetLine(const std::string& line);

    int16_t State() const { return state_; }
    // The first error stays; a later one of the same record replaces it (the last one wins).
    void SetState(int16_t state) { state_ = state; }
    int32_t LineNumber() const { return lineNumber_; }
    char Separator() const { return separator_; }
    const MpxCodePage& CodePage() const { return codePage_; }
    char CurrencySymbol() const { return currencySymbol_; }
    char ThousandsSeparator() const { return thousandsSeparator_; }
    void SetCurrencySymbol(char c) { currencySymbol_ = c; }
    void SetThousandsSeparator(char c) { thousandsSeparator_ = c; }
    const std::string& NotAvailableWord() const { return notAvailable_; }
    const std::string& DefaultCalendarName() const { return defaultCalendar_; }

    // ---- Fields ----
    // Cuts the next field from the front of the line. A quoted field loses its quotes, two
    // quotes in it give one; with line breaks allowed, character 127 gives a line break (CR
    // LF in a quoted field, LF in a plain one). A separator after the field is removed; any
    // other character after a closing quote sets state 22 and stays in the line.
    const std::string& NextField(bool allowLineBreaks = false);
    // The text of the field n places on from the one to be read next, as NextField would
    // give it; nothing is read.
    std::string PeekField(std::size_t n) const;
    // The text of the last field read, as the value reader left it.
    const std::string& Field() const { return field_; }
    bool LineEmpty() const { return position_ >= line_.size(); }

    // ---- Values: each reads the next field; an empty field gives the default ----
    char ReadChar(char fallback);
    // The thousands separator removed; a text that is no integer gives the default.
    int16_t ReadInt(int16_t fallback);
    // A time of day: its minute, kNoTimeOfDay (1441) for a text that is no time.
    int16_t ReadTime(int16_t fallback);
    // Dates are read in the order of the file's date settings (record 12), a leading weekday
    // word passed over; a text that is still no date sets state 33 and gives the default.
    // The order of the date numbers (mpx_date_order); month-day-year until record 12 says.
    void SetDateOrder(int16_t order) { dateOrder_ = order; }
    int16_t DateOrder() const { return dateOrder_; }
    // A date as a day number since 1 January 1980; the default for an empty field. The field
    // becomes the date in the program's own form.
    int32_t ReadDate(int32_t fallback);
    // A date, or the not-available word (any letter case), which empties the field and gives -1.
    int32_t ReadDateOrNotAvailable(int32_t fallback);
    // A date with an optional time, in minutes; the default for an empty field.
    DateTime ReadDateTime(DateTime fallback);
    int32_t ReadLong(int32_t fallback);
    // The index 0-7 of a constraint word (letter case ignored), -1 for a word not known.
    int32_t ReadConstraint(int32_t fallback);
    // 1-10 for a priority word (letter case ignored), 0 for a word not known.
    int32_t ReadPriority(int32_t fallback);
    // A quantity, hours unless the text names a unit; thousands separator and currency
    // symbol removed. A text that is no quantity gives 0 hours.
    UnitsValue ReadUnits(const UnitsValue* fallback = nullptr);
    // A duration, days unless the text names a unit word (mpx_values.h); elapsed durations
    // read as ordinary ones. The field becomes the duration in the program's own form
    // ("2M"); a unit the format does not know sets state 34 and gives 0 days.
    UnitsValue ReadDuration(const UnitsValue* fallback = nullptr);
    // A rate, hours per hour unless the text names units; thousands separator and currency
    // symbol removed.
    RateValue ReadRate(const RateValue* fallback = nullptr);
    // Money: thousands separator and currency symbol removed; 0 for a text that is no number.
    double ReadMoney(double fallback);
    // A number: thousands separator removed.
    double ReadNumber(double fallback);
    // A percentage as a fraction ("50%" gives 0.5, "50" gives 50); 0 for a text that is none.
    double ReadPercent(double fallback);
    // The field text; an empty field gives the default text when there is one.
    const std::string& ReadText(const char* fallback = nullptr);

private:
    // The field just read as a date: the fallback when it is empty; state 33 when it is no date.
    bool FieldAsDate(MpxDate& date);
    // The field just read as a number; the fallback when it is empty, 0 when it is no number.
    double FieldAsReal(double fallback) const;
    bool ReadLine(bool& eof);
    // Takes every occurrence of the character out of the field.
    void RemoveAll(char c);
    static bool EqualsIgnoringCase(const std::string& a, const std::string& b);

    std::unique_ptr<DiskFile> file_;
    std::unique_ptr<BufferedLineReader> lines_;
    bool ended_ = false;  // the end of the file ended the last line read
    std::string line_;
    std::string nextLine_;  // where the next line is read
    std::size_t position_ = 0;
    std::string field_;
    int16_t state_ = MpxState::Ok;
    int32_t lineNumber_ = 0;
    char separator_ = ',';
    MpxCodePage codePage_;
    int16_t dateOrder_ = mpx_date_order::MonthDayYear;
    char quote_ = '"';
    char currencySymbol_ = '$';
    char thousandsSeparator_ = ',';
    std::string notAvailable_;
    std::string defaultCalendar_;
    std::array<std::string, kConstraintWords> constraintWords_;
    std::array<std::string, kPriorityWords> priorityWords_;
};
