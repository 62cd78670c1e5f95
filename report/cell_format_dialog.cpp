/*
 * Runs the dialog that edits one report cell: its content kind, record type, field, format, font,
 * borders, justification and width. The free functions translate between three numberings: list
 * positions, type numbers and the field ids a cell stores. Control flows from type to field to
 * format, and each list is filled again whenever the one before it changes. Content, type, field,
 * justification, width, text and picture name go into the cell as soon as they are taken, whereas
 * underline, borders, bold, italic, the font and the chosen format wait for Accept. Every list or
 * button event first has the pending edit field checked, and does nothing when that check fails.
 */
#include "report/cell_format_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/dos_path.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "gantt/time_scale_labels.h"
#include "model/dialogs/combo_field_choices.h"
#include "model/field_list.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/format_dialog_support.h"
#include "report/format_samples.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/summary_format.h"
#include "resource/resource.h"

namespace ids = cell_format_ids;
namespace types = cell_types;

namespace {

// One row for each type number: the text shown in the type list and what TypeChosen writes into
// the cell. Several types share a content kind, so the kind alone does not give the type back; for
// assignments the cumulative flag and the class tell them apart, as in row 10, which is cumulative
// with class 3.
struct TypeInfo {
    uint16_t text;
    uint32_t contentKind;
    uint8_t cumulative;
    int16_t assignmentClass;  // 0: the type sets none
};

// Index type - 1.
constexpr TypeInfo kTypes[types::kCount] = {
    {1833, RecordKind::Task, 0, 0},           {1834, RecordKind::Resource, 0, 0},
    {1847, RecordKind::Project, 0, 0},        {1838, RecordKind::Assignment, 0, 1},
    {1839, RecordKind::Assignment, 0, 2},     {1840, RecordKind::Assignment, 0, 3},
    {1841, RecordKind::Assignment, 0, 4},     {1842, RecordKind::Assignment, 1, 1},
    {1843, RecordKind::Assignment, 1, 2},     {1844, RecordKind::Assignment, 1, 3},
    {1845, RecordKind::Assignment, 1, 4},     {1835, RecordKind::Link, 0, 0},
    {1836, RecordKind::Link, 0, 0},           {1837, RecordKind::Link, 0, 0},
    {1846, RecordKind::Notes, 0, 0},          {1848, RecordKind::Calendar, 0, 0},
    {1849, RecordKind::StandardDay, 0, 0},    {1850, RecordKind::ExceptionDay, 0, 0},
    {1851, RecordKind::Formula, 0, 0},        {1852, RecordKind::TaskFilter, 0, 0},
    {1853, RecordKind::ResourceFilter, 0, 0}, {1854, RecordKind::FilterCriterion, 0, 0},
    {1855, RecordKind::Graph, 0, 0},          {1856, RecordKind::GraphElement, 0, 0},
    {1832, RecordKind::Report, 0, 0},
};

// Types count from 1 and rows from 0. A type out of range is clamped, so 0 (no selection) would
// give the task row; callers that may hold 0 have to test for it first, as TypeChosen does.
const TypeInfo& InfoOf(int16_t type) { return kTypes[std::clamp<int16_t>(type, 1, types::kCount) - 1]; }

// The simple kinds offered when a block around the line loops over them, in list order.
struct LoopedType {
    uint32_t mask;
    int16_t type;
};
constexpr LoopedType kLoopedTypes[] = {
    {RecordKind::Notes, 15},          {RecordKind::Calendar, 16},        {RecordKind::StandardDay, 17},
    {RecordKind::ExceptionDay, 18},   {RecordKind::Formula, 19},         {RecordKind::TaskFilter, 20},
    {RecordKind::ResourceFilter, 21}, {RecordKind::FilterCriterion, 22}, {RecordKind::Graph, 23},
    {RecordKind::GraphElement, 24},
};

// The fixed field lists of the kinds without a record prototype: first text and count.
struct FixedFields {
    int16_t type;
    uint16_t first;
    int16_t count;
};
// The position of a text in its run is also the field id, since FieldIdOfIndex returns the index
// unchanged for these types. Type 17 lists texts 1794 and 1795 as fields 0 and 1, so inserting a
// text in the middle of a run would shift the fields of existing cells.
constexpr FixedFields kFixedFields[] = {
    {15, 1821, 11}, {16, 1793, 1}, {17, 1794, 2}, {18, 1796, 3}, {19, 1799, 4},
    {20, 1774, 3},  {21, 1774, 3}, {22, 1777, 4}, {23, 1781, 5}, {24, 1786, 7},
};

constexpr uint16_t kLinkFirstText = 1744;  // "Lead/Lag Calendar" to "Linked Task#"
constexpr int16_t kLinkOwnFieldCount = 4;
constexpr uint16_t kLinkedTaskText = 1748;
// Indexed by assignment class. Classes 0 and 1 have no text of their own, and FillFieldList loads
// one only from class 2 up.
constexpr uint16_t kAssignmentClassText[] = {0, 0, 1817, 1818, 1819};
constexpr uint16_t kCumulativeText = 1820;
constexpr uint16_t kReportNameText = 1749;
constexpr uint16_t kFirstPageNumberText = 1750;
constexpr uint16_t kColumnDateText = 1761;
constexpr uint16_t kColumnTimeText = 1762;
constexpr uint16_t kFirstSample = 6580;
constexpr uint16_t kThousandsSample = 6584;
constexpr int16_t kSampleCount = 5;
constexpr uint16_t kBitmapExtension = 6320;
constexpr uint16_t kMetafileExtension = 6321;
constexpr int16_t kPeriodColumnRole = 2;
constexpr int16_t kHourUnit = 1;

// Null when there are no current report settings. TimeScaleOn then answers false and TimeScaleUnit
// answers 2, which is not the hour unit, so the field list shows the column date text.
const ReportTimeScale* CurrentTimeScale()
{
    const ReportSettings* settings = CurrentReportSettings();
    return settings ? &settings->TimeScale() : nullptr;
}

bool TimeScaleOn() { return CurrentTimeScale() && CurrentTimeScale()->IsOn(); }
int16_t TimeScaleUnit() { return CurrentTimeScale() ? CurrentTimeScale()->Unit() : int16_t(2); }

DataRecord* AssignmentPrototype() { return GetPrototypes().assignmentRecordTemplate; }
// Only task, resource and project have a prototype here. Null sends FillFieldList on to its
// branches for assignments, links, fixed lists and report fields.
DataRecord* PrototypeOfType(int16_t type)
{
    switch (type) {
    case types::kTask:
        return GetPrototypes().taskTemplate;
    case types::kResource:
        return GetResourcePrototypes().templateRecord;
    case types::kProject:
        return GetPrototypes().projectTemplate;
    default:
        return nullptr;
    }
}

bool IsAssignmentType(int16_t type) { return type >= types::kAssignment && type < types::kLink; }
bool IsLinkType(int16_t type) { return type >= types::kLink && type < types::kNotes; }

// A link cell shows the link's own fields as ids 0 to 3 and a field of the linked task as
// that field's index + 3, which is what its label and its output read. The list offers the
// task's fields by position from 1: for the built-in and formula fields the index is the
// position, a filter field's index follows its filter's number instead.
int16_t LinkFieldIdOfEntry(int16_t entry)
{
    if (entry < kLinkOwnFieldCount)
        return entry;
    DataRecord* task = GetPrototypes().taskTemplate;
    const int16_t position = int16_t(entry - (kLinkOwnFieldCount - 1));
    return task && position < task->TotalFieldCount() ? int16_t(task->FieldIndexAt(position) + kLinkOwnFieldCount - 1)
                                                      : entry;
}

// The inverse of LinkFieldIdOfEntry: id 203 looks up field index 200, and if that stands at
// position 60 the entry is 63. A field the task prototype does not have gives -1, which leaves the
// list without a selection.
int16_t LinkEntryOfFieldId(int16_t id)
{
    if (id < kLinkOwnFieldCount)
        return id;
    DataRecord* task = GetPrototypes().taskTemplate;
    const int16_t position = task ? task->FieldPosition(int16_t(id - (kLinkOwnFieldCount - 1))) : int16_t(-1);
    return position < 1 ? int16_t(-1) : int16_t(position + kLinkOwnFieldCount - 1);
}

// True for content read from a record. Kind 0 is a cell with no content yet, and text and pictures
// carry their own data, so for all of these the type, field and format lists are disabled.
bool HasRecordKind(uint32_t kind)
{
    return kind != 0 && kind != RecordKind::Text && kind != RecordKind::Bitmap && kind != RecordKind::Metafile;
}

// The format family of an assignment field: 1 units, 2 money, 0 none.
int16_t AssignmentFormatFamily(int16_t fieldId)
{
    switch (fieldId) {
    case 6:
    case 9:
    case 11:
    case 13:
    case 16:
        return 1;
    case 7:
    case 10:
    case 12:
    case 14:
    case 17:
        return 2;
    default:
        break;
    }
    if (fieldId <= 17)
        return 0;
    DataRecord* prototype = AssignmentPrototype();
    if (!prototype)
        return 0;
    switch (prototype->FieldTypeOf(fieldId)) {
    case 0:
    case 1:
    case 3:
    case 4:
        return 2;
    case 6:
    case 15:
        return 1;
    default:
        return 0;
    }
}

// The currency form needs to know whether the sample has thousands separators, which is true just
// for the last of the five samples, 6580 + 4 = 6584.
void AddMoneyFormatSample(BaseListBox& list, uint16_t sampleId, bool currency, bool hideZeros)
{
    std::string text = LoadResText(sampleId);
    if (currency)
        text = ApplyCurrencyFormat(text, false, sampleId == kThousandsSample);
    list.AddString(FormatSampleForList(text, hideZeros).c_str());
}

// The report-level label format a Report period-date cell starts with for the unit.
int16_t DefaultPeriodFormat(int16_t unit)
{
    ReportCell probe(RecordKind::Report, kPeriodDateField);
    probe.SetDefaultPeriodFormat(unit);
    return probe.FormatIndex();
}

// Null for a cell that is not in a line. Callers then go by the cell's own content, or fall back
// to report data.
const ReportBlock* OwnerBlock(const ReportCell& cell) { return cell.Line() ? cell.Line()->Parent() : nullptr; }

}  // namespace

// Collects the type numbers in the order the list shows them. Outside the report body only report
// and project data are offered. In the body a type is offered when the owning block loops over its
// record kind, or when the cell already holds that kind, so that existing content can still be
// shown. Report data is in the result on both paths, so it is never empty and SelectTypeOfCell can
// fall back to it.
std::vector<int16_t> CellTypesOffered(const ReportCell& cell, int16_t editorKind)
{
    if (editorKind != kReportBodyKind)
        return {types::kReport, types::kProject};
    std::vector<int16_t> offered;
    const ReportBlock* owner = OwnerBlock(cell);
    const auto fits = [&](uint32_t mask) { return (owner && owner->IsLoopedOver(mask)) || cell.ContentKind() == mask; };
    for (const LoopedType looped :
         {LoopedType{RecordKind::Task, types::kTask}, LoopedType{RecordKind::Resource, types::kResource},
          LoopedType{RecordKind::Project, types::kProject}})
        if (fits(looped.mask))
            offered.push_back(looped.type);
    // Assignment types depend on the record kind of the owning block itself and not on the loops
    // around it, hence the direct comparison instead of fits.
    const uint32_t ownMask = owner ? owner->RecordMask() : 0;
    if (ownMask == RecordKind::Report || ownMask == RecordKind::Project || ownMask == RecordKind::Task ||
        ownMask == RecordKind::Resource) {
        for (int16_t type = types::kAssignment; type < types::kCumulativeAssignment; ++type)
            offered.push_back(type);
        // All four cumulative types need a period column with the time scale on. Elsewhere a cell
        // that is already cumulative keeps just its own type: with class 3 that is the first
        // cumulative type + 2.
        if (TimeScaleOn() && cell.ColumnRole() == kPeriodColumnRole) {
            for (int16_t type = types::kCumulativeAssignment; type < types::kLink; ++type)
                offered.push_back(type);
        } else if (cell.ContentKind() == RecordKind::Assignment && cell.IsCumulative()) {
            const int16_t assignmentClass = std::clamp<int16_t>(cell.AssignmentClass(), 1, 4);
            offered.push_back(int16_t(types::kCumulativeAssignment + assignmentClass - 1));
        }
    }
    for (const uint32_t mask : {RecordKind::Predecessor, RecordKind::Successor})
        if (fits(mask))
            offered.push_back(types::kLink);
    for (const LoopedType& looped : kLoopedTypes)
        if (fits(looped.mask))
            offered.push_back(looped.type);
    offered.push_back(types::kReport);
    return offered;
}

// The reverse of the table of types, for showing a cell. An assignment's class gives an offset
// from the first plain or cumulative type, so class 3 is offset 2; class 1 and anything outside 2
// to 4 count as offset 0. Predecessor and successor cells both show as the link type. The result
// is 0 for text, pictures and empty cells, which have no type.
int16_t CellTypeOfContent(const ReportCell& cell)
{
    const uint32_t kind = cell.ContentKind();
    switch (kind) {
    case RecordKind::Report:
        return types::kReport;
    case RecordKind::Project:
        return types::kProject;
    case RecordKind::Task:
        return types::kTask;
    case RecordKind::Resource:
        return types::kResource;
    case RecordKind::Link:
    case RecordKind::Predecessor:
    case RecordKind::Successor:
        return types::kLink;
    case RecordKind::Assignment: {
        const int16_t assignmentClass = cell.AssignmentClass();
        const int16_t offset = assignmentClass >= 2 && assignmentClass <= 4 ? int16_t(assignmentClass - 1) : int16_t(0);
        return int16_t((cell.IsCumulative() ? types::kCumulativeAssignment : types::kAssignment) + offset);
    }
    default:
        break;
    }
    for (const LoopedType& looped : kLoopedTypes)
        if (looped.mask == kind)
            return looped.type;
    return 0;
}

CellFormatDialog::CellFormatDialog(::Window* parent, ReportCell& cell, int16_t editorKind, const ::Window* reference)
    : StandardDialog(parent, ids::kDialog), cell_(cell), editorKind_(editorKind), type_(this, ids::kType),
      face_(this, ids::kFace), field_(this, ids::kField), size_(this, ids::kSize), format_(this, ids::kFormat),
      bold_(this, ids::kBold), italic_(this, ids::kItalic), underline_(this, ids::kUnderline),
      strikethru_(this, ids::kStrikethru), top_(this, ids::kTop), left_(this, ids::kLeft), bottom_(this, ids::kBottom),
      right_(this, ids::kRight), printerFonts_(this, ids::kPrinterFonts), justifyLeft_(this, ids::kJustifyLeft),
      justifyRight_(this, ids::kJustifyRight), justifyCenter_(this, ids::kJustifyCenter),
      textCell_(this, ids::kTextCell), dataCell_(this, ids::kDataCell), bitmap_(this, ids::kBitmap),
      metafile_(this, ids::kMetafile), text_(this, ids::kText, this), width_(this, ids::kWidth, this),
      bitmapName_(this, ids::kBitmapName, this), metafileName_(this, ids::kMetafileName, this),
      unitLabel_(this, ids::kUnitLabel)
{
    unitLabel_.SetText(LengthUnitText().c_str());
    // The library is marked as changed on opening, before the user has done anything, because the
    // dialog works directly on the cell and not on a copy.
    MarkEditedLibraryChanged(editorKind_);
    PlaceOverReference(*this, editorKind_, reference);
    // Worked out once, from the cell as it was when the dialog opened, and not again when its
    // content changes. It must be set before UpdateContentControls, which fills the type list from
    // it.
    types_ = CellTypesOffered(cell_, editorKind_);
    FontPool* pool = TheFontPool();
    if (!pool) {
        ownPool_ = std::make_unique<FontPool>();  // no fonts to offer; the dialog still opens
        pool = ownPool_.get();
    }
    // The font controls start from the cell's font, so a cell without one is given the pool's
    // default first. That default stays in the cell even if no font is chosen.
    if (!cell_.Font())
        cell_.SetFont(pool->GetDefaultFont());
    fonts_ = std::make_unique<FontControls>(*pool, cell_.Font(), face_, size_, bold_, italic_, printerFonts_);
    UpdateContentControls();
    underline_.SetCheck(cell_.Underline() ? 1 : 0);
    top_.SetCheck(cell_.TopBorder() ? 1 : 0);
    bottom_.SetCheck(cell_.BottomBorder() ? 1 : 0);
    left_.SetCheck(cell_.LeftBorder() ? 1 : 0);
    right_.SetCheck(cell_.RightBorder() ? 1 : 0);
    // Strikethrough is not offered: its box is hidden here and Accept writes 0 for it.
    strikethru_.Hide();
    text_.SetTextLimit(80);
    ShowJustification();
    ShowWidth();
    EnableHelp(true);
}

// ---- Lists ----

void CellFormatDialog::FillTypeCombo()
{
    type_.Clear();
    for (const int16_t type : types_)
        AddResStringToList(type_, InfoOf(type).text);
}

// Selects the cell's type, or the nearest one on offer, without changing the cell. A cumulative
// type that is not offered becomes the plain type of the same class: type 10 becomes 10 - (8 - 4)
// = 6. Other types fall back to report data. If the substitute is not offered either, or the cell
// has no type, nothing is selected.
void CellFormatDialog::SelectTypeOfCell()
{
    int16_t type = CellTypeOfContent(cell_);
    const auto position = [this](int16_t wanted) {
        const auto at = std::find(types_.begin(), types_.end(), wanted);
        return at == types_.end() ? int16_t(-1) : int16_t(at - types_.begin());
    };
    int16_t index = type ? position(type) : int16_t(-1);
    if (type && index < 0) {
        if (type >= types::kCumulativeAssignment && type < types::kLink)
            type = int16_t(type - (types::kCumulativeAssignment - types::kAssignment));
        else if (type != types::kReport)
            type = types::kReport;
        else
            type = 0;
        index = type ? position(type) : int16_t(-1);
    }
    type_.ChangeSelection(index);
}

// Gives 0 when nothing is selected, which is no valid type number.
int16_t CellFormatDialog::SelectedType() const
{
    const int16_t index = type_.GetSelection();
    return index >= 0 && index < int16_t(types_.size()) ? types_[size_t(index)] : int16_t(0);
}

// Fills the field list for the selected type, not for the cell's content, so the type must be
// selected first. The order of the entries is a contract with FieldIdOfIndex and IndexOfFieldId:
// an entry added, dropped or moved here needs the same change in both of them.
void CellFormatDialog::FillFieldList()
{
    field_.Clear();
    const int16_t type = SelectedType();
    if (DataRecord* prototype = PrototypeOfType(type)) {
        ComboFieldChoices choices(field_);
        FillFieldListBox(*prototype, choices, 0);
        return;
    }
    if (IsAssignmentType(type)) {
        DataRecord* prototype = AssignmentPrototype();
        if (!prototype)
            return;
        const TypeInfo& info = InfoOf(type);
        std::string prefix;
        // Both prefixes can apply, the cumulative text first. Class 1 has none of its own, so a
        // cumulative class 1 field shows the cumulative text and the field name alone.
        if (info.assignmentClass >= 2)
            prefix = LoadResText(kAssignmentClassText[info.assignmentClass]);
        if (info.cumulative)
            prefix = LoadResText(kCumulativeText) + prefix;
        for (int16_t position = 0; position < prototype->TotalFieldCount(); ++position) {
            const int16_t index = prototype->FieldIndexAt(position);
            // Fields 0 to 3 are left out, which is why FieldIdOfIndex adds 4: the first entry is
            // field 4.
            if (index > 3)
                field_.AddString((prefix + prototype->FieldNameText(index)).c_str());
        }
        return;
    }
    if (IsLinkType(type)) {
        for (int16_t i = 0; i < kLinkOwnFieldCount; ++i)
            AddResStringToList(field_, uint16_t(kLinkFirstText + i));
        DataRecord* task = GetPrototypes().taskTemplate;
        const std::string linked = LoadResText(kLinkedTaskText);
        // Starts at position 1 to follow the link's own four fields, so the task field at position
        // p is entry p + 3, as LinkFieldIdOfEntry expects.
        for (int16_t position = 1; task && position < task->TotalFieldCount(); ++position) {
            const int16_t index = task->FieldIndexAt(position);
            if (index != 0)
                field_.AddString((linked + task->FieldNameText(index)).c_str());
        }
        return;
    }
    for (const FixedFields& fixed : kFixedFields)
        if (fixed.type == type) {
            for (int16_t i = 0; i < fixed.count; ++i)
                AddResStringToList(field_, uint16_t(fixed.first + i));
            return;
        }
    if (type != types::kReport)
        return;
    AddResStringToList(field_, kReportNameText);
    // After the report name, entry 0, the two kinds of editor differ. Outside the body six page
    // texts follow as ids 1 to 6; in the body a single column date or time follows as id 7. The
    // texts after them are common to both and start at id 8.
    if (editorKind_ != kReportBodyKind) {
        for (int16_t i = 0; i < 6; ++i)
            AddResStringToList(field_, uint16_t(kFirstPageNumberText + i));
    } else {
        AddResStringToList(field_, TimeScaleUnit() == kHourUnit ? kColumnTimeText : kColumnDateText);
    }
    for (uint16_t id : {1756, 1757, 1758, 1759, 1763})
        AddResStringToList(field_, id);
    for (uint16_t id = 1765; id <= 1773; ++id)
        AddResStringToList(field_, id);
    AddResStringToList(field_, 1940);
}

// Turns a list position into the field id the cell stores, following the order in which
// FillFieldList added the entries. Types without a rule of their own use the position as the id.
int16_t CellFormatDialog::FieldIdOfIndex(int16_t index) const
{
    const int16_t type = SelectedType();
    if (IsAssignmentType(type))
        return int16_t(index + 4);
    if (type == types::kReport) {
        // Outside the body id 7 is not listed, so entries after 6 move up by one: entry 7 is id 8.
        // In the body ids 1 to 6 are not listed: entry 1 is id 7 and entry 2 is id 8, the same
        // field as entry 7 outside it.
        if (editorKind_ != kReportBodyKind)
            return index <= 6 ? index : int16_t(index + 1);
        return index <= 0 ? int16_t(0) : int16_t(index + 6);
    }
    // Task and resource lists are not in field id order, so the entry's text is looked up in the
    // prototype. A name that is not found gives field 0.
    if (type == types::kTask || type == types::kResource) {
        DataRecord* prototype = PrototypeOfType(type);
        const std::string name = field_.GetString(index);
        const int16_t id = prototype ? FindFieldByName(*prototype, name.c_str()) : int16_t(-1);
        return id < 0 ? int16_t(0) : id;
    }
    if (IsLinkType(type))
        return LinkFieldIdOfEntry(index);
    return index;
}

// The inverse of FieldIdOfIndex, used to show the cell's field. In the body id 8 becomes entry 2,
// outside it entry 7, and assignment field 7 becomes entry 3. The two methods must change
// together.
int16_t CellFormatDialog::IndexOfFieldId(int16_t id) const
{
    const int16_t type = SelectedType();
    if (IsAssignmentType(type))
        return id < 4 ? int16_t(0) : int16_t(id - 4);
    if (type == types::kReport) {
        if (editorKind_ != kReportBodyKind)
            return id <= 6 ? id : int16_t(id - 1);
        return id <= 0 ? int16_t(0) : int16_t(id - 6);
    }
    if (type == types::kTask || type == types::kResource) {
        DataRecord* prototype = PrototypeOfType(type);
        return prototype ? int16_t(ListedFieldPosition(*prototype, id, 0) - 1) : int16_t(-1);
    }
    if (IsLinkType(type))
        return LinkEntryOfFieldId(id);
    return id;
}

void CellFormatDialog::SelectFieldOfCell() { field_.ChangeSelection(IndexOfFieldId(cell_.FieldId())); }

// Starts from an empty, disabled list and enables it only for content that has formats: the period
// date in a period column, and assignment fields of units or money. It can write to the cell too,
// setting the format index to 0 when an assignment field has no formats or the index lies outside
// the list.
void CellFormatDialog::FillFormatList()
{
    format_.Clear();
    format_.Disable();
    format_.ChangeSelection(-1);
    const uint32_t kind = cell_.ContentKind();
    if (kind == RecordKind::Report && cell_.FieldId() == kPeriodDateField) {
        if (TimeScaleOn() && cell_.ColumnRole() == kPeriodColumnRole) {
            format_.Enable();
            // Units count from 1, the format lists from 0: the hour unit 1 uses list 0.
            FillTimeScaleFormatList(format_, int16_t(TimeScaleUnit() - 1));
            format_.ChangeSelection(cell_.FormatIndex());
        }
        return;
    }
    if (kind != RecordKind::Assignment)
        return;
    const int16_t family = AssignmentFormatFamily(cell_.FieldId());
    if (family == 0) {
        cell_.SetFormatIndex(0);
        return;
    }
    format_.Enable();
    // The position in the list is the stored format index, so the order of these loops must stay.
    // Entries 0 to 4 are the plain samples, 5 to 9 the same with zeros hidden, and for money 10 to
    // 14 add the currency and 15 to 19 add both. The third sample with currency and hidden zeros
    // is 15 + 2 = 17.
    for (const bool hideZeros : {false, true})
        for (int16_t i = 0; i < kSampleCount; ++i) {
            if (family == 1)
                AddNumberFormatSample(format_, uint16_t(kFirstSample + i), hideZeros ? 1 : 0);
            else
                AddMoneyFormatSample(format_, uint16_t(kFirstSample + i), false, hideZeros);
        }
    if (family == 2)
        for (const bool hideZeros : {false, true})
            for (int16_t i = 0; i < kSampleCount; ++i)
                AddMoneyFormatSample(format_, uint16_t(kFirstSample + i), true, hideZeros);
    // An index left from another field may not fit: 12 is valid for money but not among the 10
    // unit formats, so it becomes 0.
    if (cell_.FormatIndex() < 0 || cell_.FormatIndex() >= format_.GetCount())
        cell_.SetFormatIndex(0);
    format_.ChangeSelection(cell_.FormatIndex());
}

// ---- Showing the cell ----

void CellFormatDialog::ShowContentKind()
{
    const uint32_t kind = cell_.ContentKind();
    textCell_.SetCheck(kind == RecordKind::Text);
    bitmap_.SetCheck(kind == RecordKind::Bitmap);
    metafile_.SetCheck(kind == RecordKind::Metafile);
    dataCell_.SetCheck(HasRecordKind(kind));
}

// Shows the value in the one field that is in use, and empties and disables the others. Both
// picture fields read the same file name from the cell, so the flags decide which of them shows
// it.
void CellFormatDialog::EnableContentFields(bool text, bool bitmap, bool metafile)
{
    const auto show = [](SingleLineField& field, bool on, const char* value) {
        field.SetText(on ? value : "");
        // Text set by the program must not count as typed, or the field would be validated at the
        // next event.
        field.SetModified(false);
        if (on)
            field.GetControl()->Enable();
        else
            field.GetControl()->Disable();
    };
    show(text_, text, cell_.Text().Text());
    show(bitmapName_, bitmap, cell_.PictureFile().Text());
    show(metafileName_, metafile, cell_.PictureFile().Text());
}

// Brings all content controls in line with the cell; to be called after each change of its content
// kind. For record data the order matters: the field list depends on the selected type, and the
// format list on the cell's kind and field.
void CellFormatDialog::UpdateContentControls()
{
    ShowContentKind();
    const uint32_t kind = cell_.ContentKind();
    if (kind == 0) {
        EnableContentFields(false, false, false);
        type_.Disable();
        field_.Disable();
        format_.Disable();
        return;
    }
    EnableContentFields(kind == RecordKind::Text, kind == RecordKind::Bitmap, kind == RecordKind::Metafile);
    if (!HasRecordKind(kind)) {
        for (ComboBox* box : {&type_, &field_, &format_}) {
            box->ChangeSelection(-1);
            box->Disable();
        }
        return;
    }
    FillTypeCombo();
    SelectTypeOfCell();
    type_.Enable();
    FillFieldList();
    SelectFieldOfCell();
    field_.Enable();
    FillFormatList();
}

// The stored values do not follow the order of the buttons: 0 is left, 1 right and 2 centre.
void CellFormatDialog::ShowJustification()
{
    const int16_t justification = cell_.Justification();
    justifyLeft_.SetCheck(justification == 0);
    justifyCenter_.SetCheck(justification == 2);
    justifyRight_.SetCheck(justification == 1);
}

// Writes the width back in its standard form and clears the modified mark, so the rewritten text
// is not validated again.
void CellFormatDialog::ShowWidth()
{
    width_.SetText(LengthText(cell_.GetWidth()).c_str());
    width_.SetModified(false);
}

// ---- Validation ----

bool CellFormatDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::kText || controlId == ids::kWidth || controlId == ids::kBitmapName ||
           controlId == ids::kMetafileName;
}

// Takes the typed value of an edit field into the cell. True lets the action that caused the check
// go on; false stops it, which happens only for a picture file that is not found. Each control
// named in IsValidatedField needs a case here.
bool CellFormatDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Cancel skips the check, so a wrong entry cannot keep the dialog open.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    switch (fieldId) {
    case ids::kText: {
        char text[121] = {};
        text_.GetText(text, int16_t(sizeof text));
        cell_.SetText(text);
        text_.SetModified(false);
        return true;
    }
    case ids::kWidth:
        return TakeWidth();
    case ids::kBitmapName:
        return TakePictureName(true);
    case ids::kMetafileName:
        return TakePictureName(false);
    default:
        return true;
    }
}

// Reports a bad entry and leaves the field marked as modified afterwards. TakeWidth clears that
// mark again through ShowWidth, because it has already corrected the value.
void CellFormatDialog::WarnAbout(uint16_t messageId, SingleLineField& field)
{
    // The box takes the focus: unmodified, the field is not checked again meanwhile.
    field.SetModified(false);
    ShowError(messageId, Handle());
    field.SetModified(true);
}

// A width out of range is reported, replaced by the nearest limit and accepted, so this never
// blocks the action. The comparison is made in 32 bits before narrowing: with a limit of 12000,
// 40000 becomes 12000, whereas as an int16_t it would be -25536 and count as too small.
bool CellFormatDialog::TakeWidth()
{
    int32_t width = LengthFromText(width_.GetText());
    const int16_t most = MaxCellWidth20(editorKind_);
    if (width < kLeastLength20) {
        width = kLeastLength20;
        WarnAbout(ids::kWidthTooSmall, width_);
    } else if (width > most) {
        width = most;
        WarnAbout(ids::kWidthTooLarge, width_);
    }
    cell_.SetWidth(int16_t(width));
    ShowWidth();
    return true;
}

// Accepts a picture name only if the file exists, looking for it through the working directory.
// The cell stores the name with its extension and not the full path that was tested. On failure
// the typed text is put back and the cell keeps its former file.
bool CellFormatDialog::TakePictureName(bool bitmap)
{
    SingleLineField& field = bitmap ? bitmapName_ : metafileName_;
    const std::string typed = field.GetText();
    String name(typed.c_str());
    // The default extension only when the name has none; any other is taken as typed.
    ReplaceExtension(name, String(LoadResText(bitmap ? kBitmapExtension : kMetafileExtension).c_str()), false);
    String path(260);
    const bool found = WorkingDirectoryPath(name, path) && FileExists(path);
    if (!found) {
        WarnAbout(bitmap ? ids::kNoBitmapFile : ids::kNoMetafile, field);
        field.SetText(typed.c_str());
        return false;
    }
    cell_.SetPictureFile(name.Text());
    UpdateContentControls();
    return true;
}

// ---- Events ----

void CellFormatDialog::TypeChosen()
{
    const int16_t type = SelectedType();
    if (type == 0)
        return;
    const TypeInfo& info = InfoOf(type);
    // Has to be read before SetContent overwrites the kind. Going from one assignment type to
    // another is no change of kind, so field and format are kept and just the class and the
    // cumulative flag differ.
    const bool changed = cell_.ContentKind() != info.contentKind;
    cell_.SetContent(info.contentKind, cell_.FieldId());
    if (info.contentKind == RecordKind::Assignment) {
        cell_.SetCumulative(info.cumulative);
        cell_.SetAssignmentClass(info.assignmentClass);
    }
    // Field ids and format indexes have no common meaning across kinds, so a new kind starts with
    // format 0 and field 0, or field 7 for assignments, whose list begins at field 4.
    if (changed) {
        cell_.SetFormatIndex(0);
        cell_.SetContent(info.contentKind, info.contentKind == RecordKind::Assignment ? int16_t(7) : int16_t(0));
    }
    FillFieldList();
    SelectFieldOfCell();
    FillFormatList();
}

void CellFormatDialog::FieldChosen()
{
    // Noted before the field changes: the default format for the unit is set only when the cell
    // becomes a period date, so choosing the same field again keeps the format already picked.
    const bool wasPeriodDate = cell_.ContentKind() == RecordKind::Report && cell_.FieldId() == kPeriodDateField;
    cell_.SetContent(cell_.ContentKind(), FieldIdOfIndex(field_.GetSelection()));
    if (editorKind_ == kReportBodyKind && cell_.ContentKind() == RecordKind::Report &&
        cell_.FieldId() == kPeriodDateField && !wasPeriodDate)
        cell_.SetFormatIndex(DefaultPeriodFormat(TimeScaleUnit()));
    FillFormatList();
}

// A cell that already shows record data keeps its type and field. Otherwise it starts with the
// owning block's record kind, or with report data when it has no block.
void CellFormatDialog::DataCellChosen()
{
    if (HasRecordKind(cell_.ContentKind()))
        return;
    const ReportBlock* owner = OwnerBlock(cell_);
    const uint32_t mask = owner ? owner->RecordMask() : RecordKind::Report;
    cell_.SetContent(mask, mask == RecordKind::Assignment ? int16_t(7) : int16_t(0));
    UpdateContentControls();
}

void CellFormatDialog::PictureChosen(uint32_t kind)
{
    // The two picture kinds share one file name, so changing the kind clears it; a bitmap's name
    // would otherwise appear as the metafile's. Pressing the button of the current kind keeps the
    // name.
    if (cell_.ContentKind() != kind) {
        cell_.SetContent(kind, 0);
        cell_.SetPictureFile("");
    }
    UpdateContentControls();
}

long CellFormatDialog::ListBoxSel(const ControlEvt& event)
{
    const uint16_t id = event.GetControlID();
    // The lists act on the cell, so a value still being typed is taken or refused before they do.
    if (!CheckPendingField(kTriggerListSelect, id))
        return 0;
    switch (id) {
    case ids::kType:
        TypeChosen();
        break;
    case ids::kField:
        FieldChosen();
        break;
    case ids::kFace:
        fonts_->FaceChanged();
        break;
    case ids::kSize:
        fonts_->SizeChanged();
        break;
    default:
        break;
    }
    return 0;
}

// The pending field is checked before any button acts, so on OK the last typed text, width or file
// name is in the cell before Accept runs. Underline and the borders have no case here, since
// Accept reads their boxes directly.
long CellFormatDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = event.GetControlID();
    if (!CheckPendingField(kTriggerButton, id))
        return 0;
    switch (id) {
    case win::IDOK:
        Accept();
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    case ids::kJustifyLeft:
    case ids::kJustifyCenter:
    case ids::kJustifyRight:
        cell_.SetJustification(id == ids::kJustifyLeft ? 0 : id == ids::kJustifyCenter ? 2 : 1);
        ShowJustification();
        break;
    case ids::kTextCell:
        cell_.SetContent(RecordKind::Text, cell_.FieldId());
        UpdateContentControls();
        break;
    case ids::kDataCell:
        DataCellChosen();
        break;
    case ids::kBitmap:
        PictureChosen(RecordKind::Bitmap);
        break;
    case ids::kMetafile:
        PictureChosen(RecordKind::Metafile);
        break;
    case ids::kPrinterFonts:
        // The box must be toggled before fonts_ is told, as fonts_ was given this control to work
        // with; the same order holds for bold and italic below.
        printerFonts_.Toggle();
        fonts_->DeviceChanged();
        break;
    case ids::kBold:
    case ids::kItalic:
        (id == ids::kBold ? bold_ : italic_).Toggle();
        fonts_->StyleChanged();
        break;
    default:
        break;
    }
    return 0;
}

long CellFormatDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

// Writes what the event handlers have not yet put into the cell, then closes the dialog. Edit
// fields are not read here, because ButtonClick has already had the pending one checked.
void CellFormatDialog::Accept()
{
    cell_.SetPropertyValue(ReportProperty::Bold, bold_.isChecked() ? 1 : 0);
    cell_.SetPropertyValue(ReportProperty::Italic, italic_.isChecked() ? 1 : 0);
    cell_.SetUnderline(underline_.isChecked() ? 1 : 0);
    cell_.SetStrikethrough(0);
    cell_.SetTopBorder(top_.isChecked() ? 1 : 0);
    cell_.SetBottomBorder(bottom_.isChecked() ? 1 : 0);
    cell_.SetRightBorder(right_.isChecked() ? 1 : 0);
    cell_.SetLeftBorder(left_.isChecked() ? 1 : 0);
    // A cell without formats (the list empty) keeps its format index.
    if (format_.GetCount() > 0)
        cell_.SetFormatIndex(format_.GetSelection());
    // The cell keeps its font entry unless a font control was changed. Update comes before Entry
    // so that the entry handed over matches the choices made.
    if (fonts_->Changed()) {
        fonts_->Update();
        cell_.SetFont(fonts_->Entry());
    }
    EndDlg(0);
}
