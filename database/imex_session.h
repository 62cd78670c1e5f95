// ImexSession: the frame of every import or export. While a session lives, undo recording is
// off (and the history it had is gone). A session is made in one of three ways: by the text
// file kind when the user saves or opens a text file (the run happens in the constructor), by
// the Database menu and by the file dialog's fields command (dialog sessions, in which a dialog
// runs while the session lives).
//
// A run turns records into rows and back through column lists: one list per exchange table,
// one ImexColumn per item of the table's field list of the current mode, each with the value
// text of the record being written or read.
#pragma once

#include "calendar/value_text_memo.h"
#include "core/disk_file.h"
#include "core/result.h"
#include "database/deferred_schedule.h"
#include "database/imex_field_list.h"
#include "database/imex_tables.h"
#include "model/field_text_reader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImexRecord;
struct ImexTableSettings;

// Value classes of a column: how its value is written in a text file (texts in quotes) and
// bound to a database column.
namespace imex_value_classes {
inline constexpr uint8_t None = 0;  // a skipped column
inline constexpr uint8_t Text = 1;
inline constexpr uint8_t Number = 2;
inline constexpr uint8_t Date = 3;
}  // namespace imex_value_classes

// Format kinds: how a column's value text is made from the record.
namespace imex_formats {
inline constexpr uint8_t None = 0;     // a skipped column
inline constexpr uint8_t OwnText = 1;  // the record's own text of the field
inline constexpr uint8_t Long = 2;     // a 32-bit integer, "%ld"
inline constexpr uint8_t Rate = 3;     // 8-byte floating point, "%1.6le"
inline constexpr uint8_t Units = 4;    // 8-byte floating point, "%1.6le"
inline constexpr uint8_t DateTime = 5; // the export form of a date-time
inline constexpr uint8_t Decimal = 6;  // 8-byte floating point, "%1.6le"
}  // namespace imex_formats

// Where a column's own text comes from (ImexColumn::textSource).
namespace imex_text_sources {
inline constexpr uint8_t Unknown = 0;
inline constexpr uint8_t LongText = 1;   // a stored long text that goes out whole
inline constexpr uint8_t FieldText = 2;  // the field's text as a cell shows it
inline constexpr uint8_t None = 3;       // no field of the record
}  // namespace imex_text_sources

// How a record line makes a column's value (ImexColumn::lineStep), learnt from the first
// record of its table: every record of a table is of one kind and is presented alike.
namespace imex_line_steps {
inline constexpr uint8_t Unknown = 0;
inline constexpr uint8_t Given = 1;        // an ExtKey or skipped column: the value the caller set
inline constexpr uint8_t Reader = 2;       // the field's text as a cell shows it, by its reader
inline constexpr uint8_t Presenter = 3;    // the field's text as the presenter shows it, or made
inline constexpr uint8_t LongText = 4;     // a text column of a stored long text, which goes whole
inline constexpr uint8_t BareNumber = 5;   // a number column read by a reader of bare numbers
inline constexpr uint8_t RemainStart = 6;  // the date column of the extra field Remain Start
}  // namespace imex_line_steps

// Results of a text run.
namespace imex_run_results {
inline constexpr uint16_t Done = 0;
inline constexpr uint16_t CreateFailed = 1;  // a file could not be created or opened
inline constexpr uint16_t WriteFailed = 2;
}  // namespace imex_run_results

// The value class and format kind of a field type in text mode or database mode.
uint8_t ImexValueClassOf(int16_t fieldType, bool database);
uint8_t ImexFormatOf(int16_t fieldType, bool database);

// One column of a column list.
struct ImexColumn {
    uint16_t number = 0;                    // 1-based position in the list
    std::optional<std::string> name;        // database mode: the database column's name
    uint8_t valueClass = imex_value_classes::None;
    uint8_t formatKind = imex_formats::None;
    uint16_t width = 0;                     // the most characters the value holds
    int32_t parameterLength = 0;            // length indicator of a statement parameter
    int32_t bindLength = 0;                 // length indicator of a bound result column
    std::optional<std::string> value;       // none for a skipped column
    uint8_t skipped = 0;
    int16_t fieldId = 0;
    uint16_t fieldKind = imex_kinds::Field;
    // Where the record's own text of the field comes from, learnt from the first record the
    // column is filled from: every record of a table is of one kind (imex_text_sources).
    uint8_t textSource = 0;
    // For a field of a model record whose text is the field's text: the field's reader,
    // learnt with the text source.
    std::optional<FieldTextReader> fieldReader;
    // How the export's record line makes the value (imex_line_steps).
    uint8_t lineStep = 0;
    // The texts of the dates a RemainStart column wrote, for one run (whose date preferences
    // cannot change).
    ValueTextMemo dateTexts;
    // The text of the date a RemainStart column made last (kept while the line is made).
    std::string remainStartText;

    // Stores a value text cut at the column's width (nothing for a skipped column).
    void SetValue(const std::string& text);
    // Forgets what a run learnt and held in the column (every member above but those
    // BuildColumnList gives), so that it stands as made for the next run.
    void ForgetRun();
    // (Inline: an import asks it of every value of every line.)
    const std::string& ValueText() const { return value ? *value : NoValueText(); }

private:
    // The empty text of a column without a value.
    static const std::string& NoValueText();
};

// The columns of one table, in the order of its field list.
using ImexColumnList = std::vector<ImexColumn>;
// The column lists of the seven tables by table code, the first table's first.
using ImexColumnLists = std::array<std::optional<ImexColumnList>, imex_tables::kCount>;

// The column list of a table's settings, or none when the table has no field list. A column of
// an ExtKey item takes the key-field table entry's width, every other column its item's.
std::optional<ImexColumnList> BuildColumnList(const ImexTableSettings& settings, bool database);
void FreeColumnList(std::optional<ImexColumnList>& list);
// The field items of a column list (the field list a dialog edits), column names kept in
// database mode.
ImexFieldList ColumnListToFieldItems(const ImexColumnList& list, bool database);
// The index of the column of a field reference, or -1 (always -1 for kind Skipped). Field and
// Key name the same column when their ids are equal; other kinds must match kind and id.
int16_t FindColumn(const ImexColumnList* list, int16_t id, uint16_t kind);

class ImexSession {
public:
    static constexpr std::size_t kLineChars = 1000;
    static constexpr std::size_t kScratchChars = 512;

    // A dialog session: database (true) or text settings mode.
    explicit ImexSession(bool database);
    // A text run on the files named after path: the export when output is set, else the
    // import, whose schedule runs are made as runs says. status receives the run's result
    // (imex_run_results, 0 success).
    ImexSession(const char* path, bool output, uint16_t& status, DeferredRuns runs = DeferredRuns::AsNeeded);
    ~ImexSession();
    ImexSession(const ImexSession&) = delete;
    ImexSession& operator=(const ImexSession&) = delete;

    bool IsDatabaseMode() const { return database_; }

    // Column lists of the current mode's table settings; the key-field table is refreshed
    // from the project, task and resource lists first. The lists are those the settings kept
    // from the run before when nothing they follow from has changed; FreeColumnLists (and the
    // session's end) gives them back.
    void BuildColumnLists();
    void FreeColumnLists();
    // The column list of a table code (2 to 8); none when the table has no field list or the
    // code is out of range.
    std::optional<ImexColumnList>& Columns(int16_t tableCode);
    ImexColumnList* ColumnsOf(int16_t tableCode);

    // Every column but the ExtKey and skipped ones gets its value from the record (a column
    // with a negative field id gets an empty value); ExtKey columns are the caller's.
    void FillColumns(ImexColumnList& columns, ImexRecord& presenter);
    // What stands in the resource key column for a task's own assignment: "~xxx~" when the
    // resource key is a text, "-1" when it is a number, else empty.
    std::string NoResourceMarker() const;

    // The export of the selected tables (0 success, 1 a file could not be created, 2 a write
    // failed); the import is ReadTextFiles. Both build and free the column lists.
    Result WriteTextFiles();
    Result ReadTextFiles();

    // The steps of the export, each answering true on failure.
    bool CreateTableFile(int16_t tableCode, const ImexColumnList* columns, ImexRecord& tableTemplate);
    bool WriteHeaderLine(int16_t tableCode, const ImexColumnList* columns, ImexRecord& tableTemplate);
    // The line of the record presented: every column but the ExtKey and skipped ones made from
    // it (as FillColumns makes them), ExtKey columns as the caller set them.
    bool WriteRecordLine(int16_t tableCode, ImexColumnList* columns, ImexRecord& presenter);

    // The parts of the chosen path and the table files named after it.
    const std::string& Drive() const { return drive_; }
    const std::string& Directory() const { return directory_; }
    const std::string& BaseName() const { return baseName_; }
    const std::string& Extension() const { return extension_; }
    // The table's text file (not open until a run opens it); null outside a text run.
    DiskFile* TableFile(int16_t tableCode);
    bool TableSelected(int16_t tableCode) const;
    char Separator() const { return separator_[0]; }
    const char* SeparatorText() const { return separator_; }
    bool HeaderLine() const { return headerFlag_ != 0; }
    // The line an import reads into, and the scratch text of key texts and messages.
    std::string& LineBuffer() { return line_; }
    std::string& ScratchText() { return scratch_; }
    // The result of the last run step that failed (imex_run_results).
    uint16_t Status() const { return status_; }
    void SetStatus(uint16_t status) { status_ = status; }

private:
    // Ends the line and writes it to the table's file: true (and the write-failure status) when
    // it could not be written.
    bool WriteLine(DiskFile* file, std::string& line);
    static int Slot(int16_t tableCode) { return tableCode - imex_tables::First; }
    void BeginSession(bool database);
    bool SetUpTextRun(const char* path);

    bool database_ = false;
    ImexColumnLists columns_;
    bool columnsTaken_ = false;                // columns_ came from the settings' kept lists
    std::optional<ImexColumnList> noColumns_;  // what Columns answers for a code out of range
    std::string line_;
    std::string recordLine_;  // the record line being written
    std::string scratch_;
    std::string drive_;
    std::string directory_;
    std::string baseName_;
    std::string extension_;
    std::array<uint8_t, imex_tables::kCount> selected_{};
    std::array<std::unique_ptr<DiskFile>, imex_tables::kCount> files_;
    char separator_[2] = {'\t', '\0'};
    uint8_t headerFlag_ = 1;
    uint16_t status_ = imex_run_results::Done;
    DeferredRuns runs_ = DeferredRuns::AsNeeded;
};

// The text exchange of the file kind: runs a session on path and answers its status.
Result ExchangeTextFiles(const char* path, bool output);
