// The text import: the seven table files of an exchange read into the active project (made
// when none is open), the resource table and the calendar library. Each line of a file is
// split into the columns of its table's column list; the record the line names is found by
// its key (or made) and the column texts are set into its fields in the fields' input order.
// Lines applied before a failure stay applied.
#pragma once

#include "database/imex_session.h"
#include "database/record_line.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class DataRecord;
class DeferredSchedule;
class ImexRecord;
class TableFileReader;

// Statuses of ImexSession::ReadTextFiles (0 success).
namespace text_import_status {
inline constexpr int16_t Ok = 0;
inline constexpr int16_t OpenFailed = 1;  // a file not opened, a statement not had
inline constexpr int16_t ReadFailed = 2;  // a read error or a data mismatch, a fetch failed
inline constexpr int16_t Stopped = 3;     // the user answered No to an input error
inline constexpr int16_t AssignFailed = 4;
inline constexpr int16_t LinkFailed = 5;
inline constexpr int16_t ProjectFailed = 6;
inline constexpr int16_t TaskFailed = 7;
inline constexpr int16_t ResourceFailed = 8;
}  // namespace text_import_status

// Results of ReadRecordLine.
namespace record_read {
inline constexpr int16_t Filled = 0;
inline constexpr int16_t EmptyLine = 1;
inline constexpr int16_t End = -1;
inline constexpr int16_t Mismatch = -10;
inline constexpr int16_t ReadError = -90;
}  // namespace record_read

inline constexpr int16_t kNoInputColumn = -2;

// The word of an import failure's message for a status ("Open for" a file, "Get Row from" a
// database table, "Create Task for" either); 0 for a status that shows nothing.
uint16_t ImportStatusWordId(int16_t status, bool database);

// The column of each input position: the extra fields first (positions 0 to 6), then the
// template's fields by their input order; kNoInputColumn where no column goes. Scale
// variants, external keys, fields never imported and skipped columns get no position.
std::vector<int16_t> BuildInputOrder(const ImexColumnList& columns, ImexRecord& templateRecord);

// What the lines of one file share as they are read: the line, whose room each line reuses,
// which columns are text columns, and where each column's value goes.
struct RecordLineScratch {
    std::string line;
    std::vector<bool> quotable;
    std::vector<std::string*> values;
    std::string passedOver;  // the text of skipped columns
};

// Reads the next line and splits it into the columns' values, taken whole whatever the
// columns' export widths: record_read results. A data mismatch is reported (S5008) before it
// is answered; after it, as after an empty line, the columns hold no line's values. The
// scratch is that of the lines of the file read before, with the same columns.
int16_t ReadRecordLine(TableFileReader& reader, ImexRecord& templateRecord, ImexColumnList& columns, char separator,
                       RecordLineScratch& scratch);

// The columns a pass sets into its records, in input order, with what each asks of the record
// that every record of the pass answers alike (a pass applies its lines to records of one
// kind): whether the field's handler reads the schedule, and whether the field is read-only
// (asked of each record only where the field's own handler decides). Worked out at the first
// record applied, and again should a record of another kind come.
class ColumnInputPlan {
public:
    enum class Access : uint8_t { Writable, ReadOnly, AskRecord };
    struct Input {
        int16_t column = 0;  // in the column list
        bool readsSchedule = false;
        Access access = Access::AskRecord;
        // The column names one of the record's built-in fields itself (a Field or Key column of
        // no scale variant): its text goes straight into the field.
        bool ownField = false;
    };

    ColumnInputPlan() = default;
    explicit ColumnInputPlan(std::vector<int16_t> inputOrder) : inputOrder_(std::move(inputOrder)) {}

    const std::vector<Input>& InputsFor(const ImexColumnList& columns, ImexRecord& presenter);
    // Whether InputsFor made the inputs. A plan made follows from its columns and the record
    // kind alone (only built-in fields and extra fields are set in input order, and what it
    // asks of them their descriptors answer), so it serves any later run of the same columns.
    bool IsMade() const { return made_; }

private:
    std::vector<int16_t> inputOrder_;
    std::vector<Input> inputs_;
    bool made_ = false;
    int16_t tableCode_ = 0;
    const std::type_info* kind_ = nullptr;
};

// Sets the columns of one line into the presented record in input order; an empty column
// changes nothing. An input error asks whether to go on (S5025 for text files, S5024 for a
// database with the column's name): false when the user chose to stop.
// A text file's question names the line (lineNumber, from 1) when one is given. A field whose
// handler reads the schedule finds it current: the active project is scheduled before it, or,
// with deferred given, only when a run is owed.
bool ApplyColumns(const ImexColumnList& columns, ColumnInputPlan& plan, ImexRecord& presenter, bool databaseMode,
                  int32_t lineNumber = 0, DeferredSchedule* deferred = nullptr);

// Asks whether to go on after the column's value was refused: true for Yes.
bool AskToGoOnAfterInputError(const ImexColumn& column, ImexRecord& presenter, bool databaseMode,
                              int32_t lineNumber = 0);
