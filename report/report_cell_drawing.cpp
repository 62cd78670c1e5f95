// The cell as the layout editor shows it: its band, the label that says what it holds, the
// colours that say whether its content is allowed where it stands, and its frame and borders.
#include <initializer_list>

#include "core/res_message.h"
#include "draw/child_pane.h"
#include "gantt/services/time_axis_settings.h"
#include "gantt/time_scale_labels.h"
#include "model/data_record.h"
#include "model/prototypes.h"
#include "model/project.h"
#include "model/task.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_drawing.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_string_ids.h"
#include "report/report_time_scale.h"
#include "resource/assignment.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"

namespace {

using namespace report_drawing;

const ReportSettings* Settings() { return CurrentReportSettings(); }

// A missing settings object counts as the time scale being off, so callers need no null check of
// their own.
bool TimeScaleOn()
{
    const ReportSettings* settings = Settings();
    return settings && settings->TimeScale().IsOn();
}

// Takes a braced list so that a rule about field numbers or types can be written where it is used.
bool IsOneOf(int16_t value, std::initializer_list<int16_t> values)
{
    for (int16_t v : values)
        if (v == value)
            return true;
    return false;
}

DataRecord* AssignmentPrototype() { return GetAssignmentPrototypes().templateRecord; }

// Kinds without a prototype give null, which ShortName turns into an empty label.
DataRecord* PrototypeOf(uint32_t kind)
{
    switch (kind) {
    case RecordKind::Project:
        return GetPrototypes().projectTemplate;
    case RecordKind::Task:
        return GetPrototypes().taskTemplate;
    case RecordKind::Resource:
        return GetResourcePrototypes().templateRecord;
    case RecordKind::Assignment:
        return AssignmentPrototype();
    default:
        return nullptr;
    }
}

// The short name of a field of the prototype; empty for no prototype or a field it lacks.
String ShortName(DataRecord* prototype, int16_t field)
{
    // The index is checked before the name is read, so a field number that the prototype lacks
    // gives an empty label.
    if (!prototype || !prototype->IsFieldIndex(field))
        return String();
    return String(prototype->FieldNameText(field));
}

String TextOf(uint16_t id) { return String(LoadResText(id).c_str()); }

// A label of a fixed list: the field's place in the list, ids counted from the first.
String ListLabel(uint16_t firstId, int16_t count, int16_t field)
{
    // Relies on the string ids of one list being consecutive. With a count of 11, field 10 reads
    // firstId + 10, while field 11 or a negative field gives an empty label.
    return field >= 0 && field < count ? TextOf(uint16_t(firstId + field)) : String();
}

// Maps field numbers to string ids in runs, because the two numberings do not match throughout.
// Field 7 has no entry and gives an empty label here.
String ReportFieldLabel(int16_t field)
{
    using namespace ReportStringId;
    if (field >= 0 && field <= 6)
        return TextOf(uint16_t(FirstReportField + field));
    // The ids close the gap left by field 7: field 8 reads FirstReportField + 7 and field 11 reads
    // FirstReportField + 10.
    if (field >= 8 && field <= 11)
        return TextOf(uint16_t(FirstReportField + 7 + (field - 8)));
    if (field == 12)
        return TextOf(EffortTimeScale);
    // Field 13 reads CurrentDateField itself and field 21 the id eight places on; 12 and 22 have
    // ids of their own.
    if (field >= 13 && field <= 21)
        return TextOf(uint16_t(CurrentDateField + (field - 13)));
    if (field == 22)
        return TextOf(BatchFileField);
    return String();
}

}  // namespace

// ---- Label ----

bool ReportCell::PeriodStartLabel(String& label) const
{
    // Succeeds only for a cell in a period column while the time scale is on. On false the label
    // is left untouched, and the caller must supply its own text.
    const ReportSettings* settings = Settings();
    if (!settings || !settings->TimeScale().IsOn() || columnRole_ != kPeriodRole)
        return false;
    const ReportTimeScale& scale = settings->TimeScale();
    // A negative start means that there is no date to show for this period.
    const DateTime start = scale.Periods().PeriodStart(period_);
    if (start < 0)
        return false;
    const bool all = settings->AllProjects() != 0;
    const TimeAxisSettings& axis = GetTimeAxisSettings();
    // Unit() counts from 1 and is passed counting from 0, while formatIndex_ counts from 0 and is
    // passed counting from 1. Unit 3 with format index 0 asks for the code of (2, 1).
    const int16_t code = TimeScaleFormatCode(int16_t(scale.Unit() - 1), int16_t(formatIndex_ + 1));
    // The span handed to the label follows the report's scope: all projects together or the active
    // one alone.
    label =
        MakeTimeScaleLabel(code, start, axis.StartYearOn, all ? AllProjectsStart() : ActiveProjectStart(),
                           all ? AllProjectsFinish() : ActiveProjectFinish(), axis.ReferenceDate, scale.GetCalendar());
    return true;
}

String ReportCell::Label() const
{
    using namespace ReportStringId;
    // Tested before the content kind, so a page break shows its own label whatever content the
    // cell holds.
    if (pageBreak_)
        return TextOf(PageBreakLabel);
    switch (contentKind_) {
    case RecordKind::Text:
        return text_;
    case RecordKind::Bitmap:
    case RecordKind::Metafile:
        return TextOf(ImageLabel) + pictureFile_;
    case RecordKind::Report:
        if (fieldId_ == kPeriodDateField) {
            // A real period start is preferred; without one the cell shows a general column
            // heading, for time when the unit is 1 and for date otherwise.
            if (String label; PeriodStartLabel(label))
                return label;
            const ReportSettings* current = Settings();
            // With no settings, the unit comes from a default-constructed time scale.
            const int16_t unit = current ? current->TimeScale().Unit() : ReportTimeScale().Unit();
            return TextOf(unit == 1 ? ColumnTime : ColumnDate);
        }
        return ReportFieldLabel(fieldId_);
    case RecordKind::Project:
    case RecordKind::Task:
    case RecordKind::Resource:
        return ShortName(PrototypeOf(contentKind_), fieldId_);
    case RecordKind::Assignment: {
        String name = ShortName(AssignmentPrototype(), fieldId_);
        // Prefixes are put in front one after the other, so the cumulative prefix ends up first,
        // then the class prefix, then the field name. The class prefixes must have consecutive ids
        // in the order of the assignment classes.
        if (assignmentClass_ >= kLaborAssignments && assignmentClass_ <= kOtherAssignments)
            name = TextOf(uint16_t(LaborPrefix + assignmentClass_ - kLaborAssignments)) + name;
        if (cumulative_)
            name = TextOf(CumulativePrefix) + name;
        return name;
    }
    case RecordKind::Link:
    case RecordKind::Predecessor:
    case RecordKind::Successor:
        if (fieldId_ >= 0 && fieldId_ <= 3)
            return TextOf(uint16_t(FirstLinkField + fieldId_));
        // Higher numbers are fields of the linked task, shifted by 3: field 5 is labelled with the
        // short name of task field 2.
        if (fieldId_ > 3)
            return TextOf(LinkedTaskPrefix) + ShortName(PrototypeOf(RecordKind::Task), int16_t(fieldId_ - 3));
        return String();
    case RecordKind::Notes:
        return ListLabel(FirstNotesField, 11, fieldId_);
    case RecordKind::Calendar:
        return ListLabel(CalendarNameField, 1, fieldId_);
    case RecordKind::StandardDay:
        return ListLabel(FirstStandardDayField, 2, fieldId_);
    case RecordKind::ExceptionDay:
        return ListLabel(FirstExceptionDayField, 3, fieldId_);
    case RecordKind::Graph:
        return ListLabel(FirstGraphField, 5, fieldId_);
    case RecordKind::GraphElement:
        return ListLabel(FirstGraphElementField, 7, fieldId_);
    case RecordKind::Formula:
        return ListLabel(FirstFormulaField, 4, fieldId_);
    case RecordKind::TaskFilter:
    case RecordKind::ResourceFilter:
        return ListLabel(FirstFilterField, 3, fieldId_);
    case RecordKind::FilterCriterion:
        return ListLabel(FirstCriterionField, 4, fieldId_);
    default:
        return String();
    }
}

// ---- Whether the editor shows the content as allowed ----

bool ReportCell::AllowedInEditor(int16_t reportKind) const
{
    // The checks run from general to specific and the first that applies decides. Content barred
    // from this kind of report is refused before its field is looked at.
    if (!ContentAllowed(contentKind_, reportKind))
        return false;
    if (contentKind_ == RecordKind::Report && fieldId_ == kPeriodDateField)
        return TimeScaleOn() && columnRole_ == kPeriodRole;
    if (contentKind_ != RecordKind::Assignment)
        return true;
    // Fields that a row of any loop can sum; the others need a task and a resource to stand for.
    if (IsOneOf(fieldId_, {6, 7, 9, 10, 11, 12, 13, 14, 16, 17}))
        return true;
    // In a period column only the summable fields above are allowed, even where tasks and
    // resources both are.
    if (TimeScaleOn() && columnRole_ == kPeriodRole)
        return false;
    if (ContentAllowed(RecordKind::Task, reportKind) && ContentAllowed(RecordKind::Resource, reportKind))
        return true;
    if (fieldId_ <= 19)
        return false;
    DataRecord* prototype = AssignmentPrototype();
    // With no prototype, or a field beyond its count, there is no type to test and the field is
    // shown as allowed.
    if (!prototype || fieldId_ >= prototype->TotalFieldCount())
        return true;
    return IsOneOf(prototype->FieldTypeOf(fieldId_), {0, 1, 3, 4, 6, 15});
}

// ---- Drawing ----

void ReportCell::DrawInEditor(ChildPane& pane, int16_t reportKind)
{
    // Position and height come from the line, so a cell without one cannot be drawn.
    if (!inView_ || !line_)
        return;
    const int64_t y = line_->PaneY();
    const int64_t h = line_->GetHeight();
    // Y grows upwards here: the line runs from y to y + h and the band reaches one unit beyond
    // each end. With y = 100 and h = 20 it spans 121 down to 99.
    const PaneArea band = Area(viewLeft_, y + h + 1, viewRight_, y - 1);
    if (pageMarker_) {
        allowed_ = 1;
        FillArea(pane, kLightGreyBrush, band);
        pane.ChangePenByIndex(kBlackPen);
        VerticalLine(pane, viewLeft_, y - 1, y + h + 1);
        VerticalLine(pane, int64_t(viewRight_) - 1, y - 1, y + h + 1);
    } else if (filler_) {
        allowed_ = 1;
        FillArea(pane, kGreyBrush, band);
    } else {
        // Must be set before DrawLabel, which picks its colours from allowed_.
        allowed_ = AllowedInEditor(reportKind) ? 1 : 0;
        OutlineArea(pane, kGreyBrush, band);
        DrawLabel(pane);
        DrawSelectionFrame(pane);
    }
    const int16_t barBrush = pageMarker_ ? kLightGreyBrush : kBlackBrush;
    // The loop's end is marked along the bottom edge and its beginning along the top edge. With y
    // = 100 and h = 20 the bars lie at 99 to 98 and at 122 to 121.
    if (line_->LoopEndMask() & RecordKind::Report)
        FillArea(pane, barBrush, Area(viewLeft_, y - 1, viewRight_, y - 2));
    if (line_->LoopBeginMask() & RecordKind::Report)
        FillArea(pane, barBrush, Area(viewLeft_, y + h + 2, viewRight_, y + h + 1));
}

void ReportCell::DrawLabel(ChildPane& pane)
{
    if (!inView_ || filler_ || !line_)
        return;
    const int64_t y = line_->PaneY();
    const int64_t h = line_->GetHeight();
    // The sums are made in 64 bits so that they cannot overflow at extreme coordinates. For a view
    // from 10 to 110 the text runs from 12 to 108 and the inner area from 11 to 109.
    const PaneArea textArea = Area(int64_t(viewLeft_) + 2, y + h - 2, int64_t(viewRight_) - 2, y);
    const PaneArea inner = Area(int64_t(viewLeft_) + 1, y + h, int64_t(viewRight_) - 1, y - 1);

    bool fillInner = false;
    int16_t background = kWhiteBrush;
    int16_t pen = kBlackPen;
    const bool picture = contentKind_ == RecordKind::Bitmap || contentKind_ == RecordKind::Metafile;
    // The order of the cases is the precedence: disallowed content gets the blue background even
    // when it is a page break, a text or a picture.
    if (!allowed_) {
        fillInner = repeated_ != 0;
        background = kBlueBrush;
        pen = repeated_ ? kLightGreyPen : kWhitePen;
    } else if (pageBreak_) {
        fillInner = true;
        background = kGreyBrush;
    } else if (contentKind_ == RecordKind::Text) {
        fillInner = repeated_ != 0;
        background = repeated_ ? kGreyBrush : kWhiteBrush;
    } else if (picture) {
        // A repeated picture cell changes only its pen; its inside is not filled.
        background = kLightGreyBrush;
        pen = repeated_ ? kLightGreyPen : kWhitePen;
    } else {
        fillInner = repeated_ != 0;
        background = repeated_ ? kGreyBrush : kWhiteBrush;
        pen = kBluePen;
    }
    // The fill is grey in every case that asks for one; the chosen background brush is set
    // separately for the text.
    if (fillInner)
        FillArea(pane, kGreyBrush, inner);
    pane.ChangeBackground(pane.GetBrush(background));

    const String label = Label();
    // The font is acquired before it is selected and released after the text is written, with the
    // same underline flag both times.
    if (font_)
        pane.AcquireFont(font_, underline_ != 0);
    (void)SelectFont(pane);
    // A justification outside the known range is drawn as 0.
    const int16_t horizontal = justification_ >= kJustifyLeft && justification_ <= kJustifyCentre ? justification_ : 0;
    WriteText(pane, pen, label, textArea, horizontal, kCentred, false);
    if (font_)
        pane.ReleaseFont(font_, underline_ != 0);
    // Sets the light grey background again, so that the colour chosen for this label does not
    // carry over to later drawing.
    pane.ChangeBackground(pane.GetBrush(kLightGreyBrush));
}

// Draws two outlines: a black one, then a coloured one moved inwards by one unit on the sides that
// have a border. Where a side has no border, the second outline covers the black, so black stays
// only where a border is set.
void ReportCell::DrawFrame(ChildPane& pane, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool selected)
{
    if (filler_ || pageBreak_)
        return;
    OutlineArea(pane, kBlackBrush, Area(x1, y1, x2, y2));
    // With x1 = 11, a left border moves the coloured edge to 12 and leaves black at 11; without it
    // both edges fall on 11.
    const int64_t left = leftBorder_ ? int64_t(x1) + 1 : x1;
    const int64_t right = rightBorder_ ? int64_t(x2) - 1 : x2;
    const int64_t top = topBorder_ ? int64_t(y1) - 1 : y1;
    const int64_t bottom = bottomBorder_ ? int64_t(y2) + 1 : y2;
    // Being repeated outranks being selected, so a selected repeated cell keeps its grey frame.
    const int16_t brush = repeated_ ? kGreyBrush : selected ? kBlueBrush : kWhiteBrush;
    OutlineArea(pane, brush, Area(left, top, right, bottom));
}

void ReportCell::DrawSelectionFrame(ChildPane& pane)
{
    if (!line_)
        return;
    const int64_t y = line_->PaneY();
    const int64_t h = line_->GetHeight();
    // The upper edge is passed first, as DrawFrame moves its first y downwards and its second
    // upwards for a border. Sums are made in 64 bits and clamped to the range of its parameters.
    DrawFrame(pane, ClampToLong(int64_t(viewLeft_) + 1), ClampToLong(y + h), ClampToLong(int64_t(viewRight_) - 1),
              ClampToLong(y), selected_ != 0);
}
