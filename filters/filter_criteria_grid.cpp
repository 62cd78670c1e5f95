/*
 * Shows and edits the criteria of the selected filter as a table, building each cell's text from
 * the filter when it is asked for. An entry arrives in CommitCell, which first adds a criterion if
 * the row has none, lets the criterion parse the text, and undoes both steps when the text is
 * refused or the filter would come to depend on itself. Adding and deleting criteria also rewrite
 * the filter's logic and hand its new text to the showLogic callback. The selected filter and the
 * record prototype are reached through the shared FilterSetContext, so a change of selection there
 * changes what the grid shows.
 */
#include "filters/filter_criteria_grid.h"

#include "core/res_message.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/filter_logic_list.h"
#include "filters/filter_set_context.h"
#include "filters/keywords.h"
#include "filters/operator_words.h"
#include "filters/record_comparisons.h"
#include "model/data_record.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/field_list.h"
#include "model/field_text.h"
#include "platform/classlib/dialog_window.h"
#include "platform/classlib/list_box.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace columns = criteria_grid_columns;

namespace {

struct CriteriaColumn {
    uint16_t titleId;
    int16_t defaultWidth;
};

// "Field", "Operator", "Value(s)", "ID".
constexpr CriteriaColumn kColumns[columns::Count] = {{6248, 40}, {6249, 25}, {6250, 80}, {6251, 15}};
// The sum of the default widths above (40 + 25 + 80 + 15). ColumnWidth divides by it, so it has to
// change together with them.
constexpr int16_t kDefaultWidthSum = 160;
// Every row, the title row too, is this part of the grid's height.
constexpr int16_t kRowsInPlace = 9;

// Whether the field's values may be listed: it compares with other fields, is a list of
// filters, or has choices of its own.
bool FieldOffersValues(DataRecord& record, int16_t field)
{
    return CountCompatibleFields(record, field) > 0 || record.IsListField(field) ||
           record.DescriptorAt(field).choiceHandler != nullptr;
}

// The filters a list field's values name: those of the kind its members are, else the
// record's own.
FilterList* ValueFilterList(DataRecord& record, int16_t field)
{
    const ResolvedField resolved = ResolveValueField(record, field);
    FilterList* related = resolved.record ? resolved.record->GetFilterList() : nullptr;
    return related ? related : record.GetFilterList();
}

// What is put back when an entry is refused after the criterion was already changed.
struct CriterionState {
    int16_t field;
    int16_t op;
    std::vector<CriterionValue> values;
};

// Copies the values too, since parsing replaces them in the criterion itself.
CriterionState StateOf(const FilterCriterion& criterion) { return {criterion.field, criterion.op, criterion.values}; }

void Restore(FilterCriterion& criterion, CriterionState state)
{
    criterion.field = state.field;
    criterion.op = state.op;
    criterion.values = std::move(state.values);
}

}  // namespace

FilterCriteriaGrid::FilterCriteriaGrid(DialogWindow& dialog, FilterSetContext& context, const EditBarParts& editBar,
                                       const win::RECT& place, std::function<void(const std::string&)> showLogic)
    : DialogSheetGrid(dialog, nullptr, editBar, false, true), context_(context), showLogic_(std::move(showLogic))
{
    const auto width = int16_t(std::max<int32_t>(place.right - place.left, 1));
    const auto height = int16_t(std::max<int32_t>(place.bottom - place.top, 1));
    // The division drops the remainder: a grid 190 pixels high gets rows of 21. The lower bound of
    // 1 keeps a very low grid from having rows of no height.
    rowHeight_ = int16_t(std::max<int32_t>(height / kRowsInPlace, 1));
    (void)win::MoveWindow(Handle(), place.left, place.top, width, height, true);
    // By now the window has its size and rowHeight_ is set, so ColumnWidth, which measures the
    // client area, and RowHeight give their final answers from here on.
    Show();
    Initialize();
}

// Shutdown is called here because virtual calls still reach this class's overrides; in a base
// class destructor they no longer would.
FilterCriteriaGrid::~FilterCriteriaGrid() { Shutdown(); }

// Needs a selected filter. Callers test context_.selected first, or hold a criterion from
// CriterionAt, which is null without a selection.
Filter& FilterCriteriaGrid::Edited() const { return *context_.selected; }

DataRecord& FilterCriteriaGrid::Record() const { return *context_.prototype; }

FilterCriterion* FilterCriteriaGrid::CriterionAt(int32_t row) const
{
    if (!context_.selected || row < 0 || row >= Edited().CriterionCount())
        return nullptr;
    return Edited().CriterionAt(int16_t(row));
}

// The extra row is the empty one for a new criterion. Without a selected filter only that row
// remains, and CommitCell refuses entries in it.
int32_t FilterCriteriaGrid::RowCount() { return context_.selected ? Edited().CriterionCount() + 1 : 1; }

int16_t FilterCriteriaGrid::ColumnWidth(int32_t column)
{
    if (column < 0 || column >= columns::Count)
        return 0;
    // The client area without the scroll bar, as it is now.
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    const double available = double((client.right - client.left) - RowTitleWidth());
    // The column's share of the width beside the row titles, fraction dropped. With 320 pixels
    // available, Field gets 40 * 320 / 160 = 80, Operator 50, Values 160 and Letter 30 + 1.
    const auto width = int16_t(double(kColumns[column].defaultWidth) * available / double(kDefaultWidthSum));
    return column == columns::Letter ? int16_t(width + 1) : width;
}

FontEntry* FilterCriteriaGrid::ColumnTitle(int32_t column, std::string& text)
{
    text = column >= 0 && column < columns::Count ? LoadResText(kColumns[column].titleId) : std::string();
    return nullptr;
}

std::string FilterCriteriaGrid::CellText(int32_t row, int32_t column)
{
    FilterCriterion* criterion = CriterionAt(row);
    if (!criterion)
        return {};
    switch (column) {
    case columns::Field: {
        if (criterion->field < 0)
            return {};
        char name[kFieldNameBuffer] = {};
        Record().GetFieldName(criterion->field, name);
        return name;
    }
    case columns::Operator:
        return OperatorWord(criterion->op);
    case columns::Values:
        return criterion->ValuesText(Record());
    case columns::Letter:
        return CriterionLetter(int16_t(row));
    default:
        return {};
    }
}

bool FilterCriteriaGrid::IsCellReadOnly(int32_t row, int32_t column)
{
    if (column == columns::Letter || column < 0 || column >= columns::Count)
        return true;
    if (column == columns::Field)
        return false;
    const FilterCriterion* criterion = CriterionAt(row);
    // Operator and values depend on the field, so they stay closed until the row has a criterion
    // with a field. On the empty row only the Field column can be typed in.
    return !criterion || criterion->field < 0;
}

bool FilterCriteriaGrid::HasDropList(int32_t row, int32_t column)
{
    if (IsCellReadOnly(row, column))
        return false;
    if (column != columns::Values)
        return true;
    // The criterion cannot be null here: IsCellReadOnly has already turned away the Values cell of
    // a row without one.
    return FieldOffersValues(Record(), CriterionAt(row)->field);
}

void FilterCriteriaGrid::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    list.Clear();
    ListBoxFieldChoices choices(list);
    DataRecord& record = Record();
    const FilterCriterion* criterion = CriterionAt(row);
    const int16_t field = criterion ? criterion->field : int16_t(-1);
    switch (column) {
    case columns::Field:
        (void)FillFieldListBox(record, choices, 0);
        list.ChangeSelection(0);
        break;
    case columns::Operator:
        // Offers just the operators that ParseOperator would accept for this field; a Text field,
        // for example, gets only Equal and NotEqual.
        for (int16_t op = 0; op < criterion_operators::Count; ++op)
            if (FilterCriterion::AllowsOperator(record, field, op))
                (void)list.AddString(OperatorWord(op));
        list.ChangeSelection(0);
        break;
    case columns::Values:
        if (field < 0)
            break;
        // A list field is offered filters alone; keywords, choices and comparable fields are for
        // the other fields.
        if (record.IsListField(field)) {
            if (FilterList* filters = ValueFilterList(record, field))
                filters->FillListBox(choices);
            break;
        }
        FillKeywordList(record.ResolvedFieldType(field), choices);
        FillChoiceList(record, field, choices);
        FillCompatibleFieldListBox(record, field, choices);
        break;
    default:
        break;
    }
}

void FilterCriteriaGrid::AppendCriterion()
{
    Filter& filter = Edited();
    // Read before the new letter goes in, because afterwards the logic is no longer empty.
    const bool hadLogic = !filter.Logic().IsEmpty();
    FilterCriterion& criterion = filter.AppendCriterion();
    // Operands come before their operator in the token list, so the letter goes first and the AND
    // then joins it to everything before it: A+B becomes (A+B)*C. A first criterion gets no AND,
    // as there is nothing to join it to. The token keeps a pointer to the criterion, which stays
    // valid when the filter's vector grows because the vector holds unique_ptrs.
    filter.Logic().Append(Token::Criterion(&criterion));
    if (hadLogic)
        filter.Logic().Append(Token::Operator(token_operators::And));
    if (showLogic_)
        showLogic_(filter.LogicText());
}

void FilterCriteriaGrid::ResetOperator(FilterCriterion& criterion) { criterion.op = criterion_operators::Equal; }

void FilterCriteriaGrid::ResetValues(FilterCriterion& criterion)
{
    CriterionValue value;
    value.kind = CriterionValue::Literal;
    // Zero-filled, so the literal has defined bytes even when the field resolves to no record and
    // no default is written.
    value.literal.assign(kFieldTextBuffer + 16, 0);
    const ResolvedField resolved = ResolveValueField(Record(), criterion.field);
    if (resolved.record)
        (void)DefaultFieldValue(*resolved.record, resolved.index, value.literal.data());
    criterion.values.clear();
    criterion.values.push_back(std::move(value));
}

bool FilterCriteriaGrid::EnterField(FilterCriterion& criterion, const char* text, ErrorReport& report)
{
    const int16_t oldField = criterion.field;
    if (!criterion.ParseField(text, Record(), report)) {
        criterion.field = oldField;
        return false;
    }
    // The old values are in the storage form of the old field, and the old operator may not be
    // allowed for the new one. Equal is a valid start because AllowsOperator accepts it for every
    // field.
    ResetValues(criterion);
    ResetOperator(criterion);
    return true;
}

bool FilterCriteriaGrid::EnterValues(FilterCriterion& criterion, const char* text, ErrorReport& report)
{
    // The final true makes the parser only look filters up by name, so a mistyped name is refused
    // and adds no filter to the list.
    return criterion.ParseValues(text, Record(), report, true);
}

bool FilterCriteriaGrid::CommitCell(const char* text, int32_t row, int32_t column)
{
    if (!context_.selected || column < 0 || column >= columns::Count)
        return false;
    Filter& filter = Edited();
    // A row without a criterion is taken to be the empty last row. The appended criterion lands at
    // that very position, which is why CriterionAt(row) finds it below.
    const bool appended = CriterionAt(row) == nullptr;
    if (appended)
        AppendCriterion();
    FilterCriterion& criterion = *CriterionAt(row);
    // Taken after the append and before parsing, as the Parse calls write straight into the
    // criterion.
    const CriterionState before = StateOf(criterion);
    ErrorReport report;
    bool accepted = false;
    if (column != columns::Field && criterion.field < 0) {
        report.SetId(criteria_grid_messages::SelectFieldFirst);
    } else {
        switch (column) {
        case columns::Field:
            accepted = EnterField(criterion, text ? text : "", report);
            break;
        case columns::Operator:
            accepted = criterion.ParseOperator(text ? text : "", Record(), report);
            break;
        case columns::Values:
            accepted = EnterValues(criterion, text ? text : "", report);
            break;
        default:
            break;
        }
    }
    // A criterion that makes the filter reach itself is refused at once: views that repaint
    // while the dialog is open would otherwise evaluate a filter that never ends.
    if (accepted && filter.RefersToItself(&Record())) {
        Restore(criterion, before);
        report.Clear();
        report.SetId(criterion_messages::DependsOnItself);
        accepted = false;
    }
    // Takes back the append as well, so a refused entry in the empty row leaves neither a
    // criterion nor its letter in the logic.
    if (!accepted && appended)
        DeleteCriterion(row);
    // A refusal without a message, such as an entry in the Letter column, stays silent.
    if (!accepted && report.Id() != 0) {
        ShowErrorText(report.Format(), Handle());
        SetFocus();
    }
    (void)RefreshCells(row, 0, appended ? row + 1 : row, -1, false);
    return accepted;
}

void FilterCriteriaGrid::RecompileLogic(const FilterCriterion* omitted)
{
    Filter& filter = Edited();
    // Going through text renumbers the letters: the text is written with the letters the criteria
    // have now, and compiling it ties those letters to the criteria again.
    const std::string text = filter.LogicText(omitted);
    ErrorReport ignored;  // the text was rendered from a valid logic
    (void)filter.CompileLogic(text.c_str(), ignored);
}

void FilterCriteriaGrid::DeleteCriterion(int32_t row)
{
    FilterCriterion* criterion = CriterionAt(row);
    if (!criterion)
        return;
    // Compiled while the criterion still exists, so that the remaining letters resolve; then
    // again once the later criteria have moved up a letter.
    RecompileLogic(criterion);
    // The logic must no longer point at the criterion when it is destroyed here. Deleting B from
    // A*B*C first leaves A*C; after the removal the old C is second, and the logic reads A*B.
    Edited().RemoveCriterion(int16_t(row));
    RecompileLogic(nullptr);
    if (showLogic_)
        showLogic_(Edited().LogicText());
    (void)RefreshCells(0, 0, -1, -1, false);
}

void FilterCriteriaGrid::DeleteSelectedRows()
{
    const std::unique_ptr<SelectionCopy> copy = GetSelection();
    const SelectionBlock& block = Selection();
    if (block.rangeCount == 1 && block.ranges[0].wholeRows) {
        const SelectionRange& range = block.ranges[0];
        const int32_t first = std::min(range.anchorRow, range.endRow);
        const int32_t last = std::max(range.anchorRow, range.endRow);
        // Each deletion moves the later rows up, so the same row is deleted again and again: for
        // rows 2 to 4, row 2 goes three times. If the selection includes the empty row,
        // DeleteCriterion finds no criterion there and does nothing.
        for (int32_t i = first; i <= last && first >= 0; ++i)
            DeleteCriterion(first);
    }
    SelectionCopy none;
    (void)SetSelection(&none, false);
}
