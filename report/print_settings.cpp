/*
 * Holds the print settings of the views in memory and carries them to and from a settings file, as
 * a packed binary block or as text keys. A record lists its own fields through OwnFields, as
 * descriptors that point into the record, and the shared code of PrintSettings walks that list to
 * reset, check, read and write them. Both ways of reading end in KeepInRange, so a stored value
 * outside its field's range does not stay. The records live together in one object that
 * MakePrintSettings creates and the getters point into.
 */
#include "report/print_settings.h"

#include <algorithm>
#include <memory>

#include "core/disk_file.h"
#include "core/res_message.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "gantt/stored_block.h"
#include "report/project_spans.h"
#include "report/services/page_setup_services.h"

namespace {

// Key string ids.
constexpr uint16_t kBoxesKey = 2707;
constexpr uint16_t kHeaderKey = 2708;
constexpr uint16_t kFooterKey = 2709;
constexpr uint16_t kDescriptionsKey = 2711;
constexpr uint16_t kColumnHeadingsKey = 2712;
constexpr uint16_t kLegendKey = 2713;
constexpr uint16_t kManualDateRangeKey = 2714;
constexpr uint16_t kManualStartKey = 2715;
constexpr uint16_t kManualFinishKey = 2716;
constexpr uint16_t kYAxisKey = 2720;
constexpr uint16_t kTitleKey = 2726;

// Title string ids.
constexpr uint16_t kGanttTitle = 6900;
constexpr uint16_t kNetworkTitle = 6901;
constexpr uint16_t kOutlineTreeTitle = 6902;
constexpr uint16_t kDistributionTitle = 6903;
constexpr uint16_t kTaskListTitle = 6904;
constexpr uint16_t kResourceListTitle = 6905;
constexpr uint16_t kProjectListTitle = 6906;

// 9993600 is 6940 days of 1440 minutes, the distance from 1 January 1980. ManualFinish starts with
// the same number in the class, while Reset takes it from here, so a change must be made in both
// places.
constexpr DateTime kDefaultManualFinish = 9993600;  // 1 January 1999, 00:00

// The codes of each kind of placement field.
const std::vector<int16_t> kHeaderCodes = {placement::None, placement::TopPagesOnly, placement::AllPages};
const std::vector<int16_t> kFooterCodes = {placement::None, placement::AllPages};
const std::vector<int16_t> kLeftCodes = {placement::None, placement::LeftPagesOnly, placement::AllPagesAcross};
const std::vector<int16_t> kGanttLegendCodes = {placement::None, placement::AllPages, placement::FullPage};
const std::vector<int16_t> kNodeLegendCodes = {placement::None, placement::FullPage};

// Leaves the three value pointers null. The caller must set the one that goes with the kind,
// because the code that walks the fields follows it without a check.
PrintSettingsField Field(PrintSettingsField::Kind kind, uint16_t key)
{
    PrintSettingsField field;
    field.kind = kind;
    field.keyId = key;
    return field;
}

// Keeps the address of the record's own member, so a write through the descriptor changes the
// record itself, and the descriptor must not outlive the record.
PrintSettingsField Code(uint16_t key, int16_t& field, const std::vector<int16_t>& allowed, int16_t fallback)
{
    PrintSettingsField own = Field(PrintSettingsField::Kind::Code, key);
    own.code = &field;
    own.allowed = allowed;
    own.fallback = fallback;
    return own;
}

bool Allows(const std::vector<int16_t>& codes, int16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// These sizes must agree with what ReadBinary takes from the block and WriteBinary puts into it
// for the same kind. The Gantt record has three codes, a flag and two dates: 3 * 2 + 1 + 2 * 4 =
// 15 bytes.
uint32_t StoredBytes(const PrintSettingsField& field)
{
    switch (field.kind) {
    case PrintSettingsField::Kind::Code:
        return 2;
    case PrintSettingsField::Kind::Flag:
        return 1;
    case PrintSettingsField::Kind::Date:
        return 4;
    }
    return 0;
}

// A field checked against what it allows; a value outside takes the field's default.
void KeepFieldInRange(const PrintSettingsField& field)
{
    switch (field.kind) {
    case PrintSettingsField::Kind::Code:
        // For example, a Gantt legend read as 4 is not among 0, 7 and 64 and becomes 7, its
        // fallback, although 4 is a good code for column headings.
        if (!Allows(field.allowed, *field.code))
            *field.code = int16_t(field.fallback);
        break;
    case PrintSettingsField::Kind::Flag:
        // A binary record can hold any byte here; 2, for instance, becomes the fallback 0. The
        // text form yields just 0 or 1.
        if (*field.flag > 1)
            *field.flag = uint8_t(field.fallback);
        break;
    case PrintSettingsField::Kind::Date:
        break;  // any date is one: a negative one means none
    }
}

void ResetField(const PrintSettingsField& field)
{
    switch (field.kind) {
    case PrintSettingsField::Kind::Code:
        *field.code = int16_t(field.fallback);
        break;
    case PrintSettingsField::Kind::Flag:
        *field.flag = uint8_t(field.fallback);
        break;
    case PrintSettingsField::Kind::Date:
        *field.date = field.fallback;
        break;
    }
}

// An id of 0 means that the record has no standard title, as with the graphs and the report
// writer, and no text is loaded.
String TitleText(uint16_t titleId)
{
    String title(PrintSettings::kTitleRoom);
    if (titleId != 0)
        title = LoadResText(titleId).c_str();
    return title;
}

// A title no longer than the room a record has for it.
void KeepTitle(String& title)
{
    if (title.Length() > PrintSettings::kTitleRoom)
        title.SetLength(PrintSettings::kTitleRoom);
}

}  // namespace

// ---- PrintSettings ----

PrintSettings::PrintSettings(uint16_t sectionId, int16_t boxes, int16_t header, int16_t footer, uint16_t titleId)
    : Boxes(boxes), Header(header), Footer(footer), Title(TitleText(titleId)), sectionId_(sectionId),
      defaultBoxes_(boxes), defaultHeader_(header), defaultFooter_(footer), titleId_(titleId)
{}

PrintSettings::~PrintSettings() = default;

// Asked afresh at each call, so the answers of the predicates change as soon as the page setup's
// flag does; a caller should not keep them beyond the measuring job.
bool PrintSettings::Measuring() { return GetPageSetup().measuring != 0; }

// This and OnTopPagesOnly form a pair that is never true together. Code 7 normally gives true here
// and false there; while measuring it gives false here and true there, so the part is still
// counted, but for one row of pages. Code 0 gives false in both at all times.
bool PrintSettings::OnAllTopPages(int16_t code) { return Measuring() ? false : code == placement::AllPages; }
bool PrintSettings::OnTopPagesOnly(int16_t code)
{
    return Measuring() ? code != placement::None : code == placement::TopPagesOnly;
}
// The same pairing for the left-hand codes: 56 answers here normally and moves to OnLeftPagesOnly
// while measuring, where 32 stays as it is.
bool PrintSettings::OnAllLeftPages(int16_t code) { return Measuring() ? false : code == placement::AllPagesAcross; }
bool PrintSettings::OnLeftPagesOnly(int16_t code)
{
    return Measuring() ? code != placement::None : code == placement::LeftPagesOnly;
}

// Measuring shifts the page header the opposite way from column headings: code 4, normally the top
// pages only, counts here as all pages, and HeaderOnTopPagesOnly then answers false.
bool PrintSettings::HeaderOnAllPages() const
{
    return Measuring() ? Header != placement::None : Header == placement::AllPages;
}

bool PrintSettings::HeaderOnTopPagesOnly() const { return Measuring() ? false : Header == placement::TopPagesOnly; }

// The base fields go back to the constructor's arguments, and the title is loaded from its string
// id again. The record's other fields are reached through their descriptors, so a field missing
// from OwnFields would keep its value.
void PrintSettings::Reset()
{
    Boxes = defaultBoxes_;
    Header = defaultHeader_;
    Footer = defaultFooter_;
    Title = TitleText(titleId_);
    for (const PrintSettingsField& field : OwnFields())
        ResetField(field);
}

void PrintSettings::KeepInRange()
{
    // Boxes combines three bits, so each number from 0 to 7 is a valid choice and a range check is
    // enough. 8 would fall back to the record's own default, which is 7 for most views but 0 for
    // the report writer.
    if (Boxes < 0 || Boxes > page_boxes::All)
        Boxes = defaultBoxes_;
    if (!Allows(kHeaderCodes, Header))
        Header = defaultHeader_;
    if (!Allows(kFooterCodes, Footer))
        Footer = defaultFooter_;
    KeepTitle(Title);
    for (const PrintSettingsField& field : OwnFields())
        KeepFieldInRange(field);
}

bool PrintSettings::Read(SettingsFile& file, bool binary) { return binary ? ReadBinary(file) : ReadText(file); }

bool PrintSettings::Write(SettingsFile& file, bool binary) const
{
    return binary ? WriteBinary(file) : WriteText(file);
}

// The parts come in the order WriteBinary puts them: section id, six bytes of base fields, title,
// then the record's own fields. Each is read into a local first, so a failure part of the way
// leaves the record untouched.
bool PrintSettings::ReadBinary(SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, sectionId_))
        return false;
    uint8_t head[6];
    if (!disk.ReadExact(head, sizeof head))
        return false;
    String title(kTitleRoom);
    if (title.Read(disk) != kReadGood)
        return false;
    const std::vector<PrintSettingsField> fields = OwnFields();
    // The block carries no length of its own; its size follows from the field list. The same list
    // later hands out the values, so size and use cannot differ.
    uint32_t ownBytes = 0;
    for (const PrintSettingsField& field : fields)
        ownBytes += StoredBytes(field);
    std::vector<uint8_t> own(ownBytes);
    // The report writer has no fields of its own, so nothing is read for it here and the record is
    // already complete.
    if (ownBytes > 0 && !disk.ReadExact(own.data(), ownBytes))
        return false;

    // The whole record is in: only now does anything change.
    StoredBlockReader base(head);
    Boxes = base.Short();
    Header = base.Short();
    Footer = base.Short();
    Title = title;
    StoredBlockReader block(own.data());
    for (const PrintSettingsField& field : fields) {
        switch (field.kind) {
        case PrintSettingsField::Kind::Code:
            *field.code = block.Short();
            break;
        case PrintSettingsField::Kind::Flag:
            *field.flag = block.Byte();
            break;
        case PrintSettingsField::Kind::Date:
            *field.date = block.Long();
            break;
        }
    }
    // Checked after storing, because the check works on the record's fields. A bad value costs
    // that one field its setting, and the read still succeeds.
    KeepInRange();
    return true;
}

// The order and kinds of OwnFields are the file layout, with no keys or counts beside them.
// Moving, adding or removing a field there makes binary sections written earlier read wrongly or
// fail. The parts are written one after another, so a failure can leave an incomplete section in
// the file.
bool PrintSettings::WriteBinary(SettingsFile& file) const
{
    DiskFile& disk = file.File();
    StoredBlockWriter head;
    head.Short(Boxes);
    head.Short(Header);
    head.Short(Footer);
    if (!WriteSectionId(disk, sectionId_) || !disk.WriteExact(head.Bytes().data(), uint32_t(head.Bytes().size())))
        return false;
    if (Title.Write(disk) != kReadGood)
        return false;
    StoredBlockWriter block;
    // The descriptors hold writable pointers even in this const method, since the const OwnFields
    // casts the const away; here they may be used for reading only.
    for (const PrintSettingsField& field : OwnFields()) {
        switch (field.kind) {
        case PrintSettingsField::Kind::Code:
            block.Short(*field.code);
            break;
        case PrintSettingsField::Kind::Flag:
            block.Byte(*field.flag);
            break;
        case PrintSettingsField::Kind::Date:
            block.Long(*field.date);
            break;
        }
    }
    return block.Bytes().empty() || disk.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
}

// Unlike the binary form, this writes straight into the record key by key, and nothing is reset
// beforehand. A caller that wants defaults for missing keys must call Reset first.
bool PrintSettings::ReadText(SettingsFile& file)
{
    if (!file.SelectSection(sectionId_))
        return false;
    file.GetShort(kBoxesKey, Boxes);
    file.GetShort(kHeaderKey, Header);
    file.GetShort(kFooterKey, Footer);
    file.GetString(kTitleKey, Title);
    for (const PrintSettingsField& field : OwnFields()) {
        switch (field.kind) {
        case PrintSettingsField::Kind::Code:
            file.GetShort(field.keyId, *field.code);
            break;
        case PrintSettingsField::Kind::Flag: {
            // The flag is a byte in the record but a bool in the file, so it passes through a
            // local and is stored only when the key was found.
            bool on = false;
            if (file.GetFlag(field.keyId, on))
                *field.flag = on ? 1 : 0;
            break;
        }
        case PrintSettingsField::Kind::Date:
            file.GetLong(field.keyId, *field.date);
            break;
        }
    }
    KeepInRange();
    return true;
}

bool PrintSettings::WriteText(SettingsFile& file) const
{
    if (!file.SelectOrAddSection(sectionId_))
        return false;
    // In the lines that follow, the put stands to the left of the &&, so it runs even after an
    // earlier one failed. With the operands swapped, the first failure would skip the remaining
    // keys.
    bool good = file.PutShort(kBoxesKey, Boxes);
    good = file.PutShort(kHeaderKey, Header) && good;
    good = file.PutShort(kFooterKey, Footer) && good;
    good = file.PutString(kTitleKey, Title) && good;
    for (const PrintSettingsField& field : OwnFields()) {
        switch (field.kind) {
        case PrintSettingsField::Kind::Code:
            good = file.PutShort(field.keyId, *field.code) && good;
            break;
        case PrintSettingsField::Kind::Flag:
            good = file.PutFlag(field.keyId, *field.flag != 0) && good;
            break;
        case PrintSettingsField::Kind::Date:
            good = file.PutLong(field.keyId, *field.date) && good;
            break;
        }
    }
    return good;
}

// ---- Date ranges ----

DateTime DateRangePrintSettings::GetRangeStart() const
{
    return ManualDateRange ? ManualStart : ActiveProjectEarliestStart();
}

DateTime DateRangePrintSettings::GetRangeFinish() const
{
    return ManualDateRange ? ManualFinish : ActiveProjectLatestFinish();
}

// Appends nine stored bytes: the flag, the start and the finish. The three time-scaled records
// call it after adding their own codes, so the range ends their binary block. The start keeps the
// descriptor's fallback of 0.
void DateRangePrintSettings::AddDateRange(std::vector<PrintSettingsField>& fields)
{
    PrintSettingsField manual = Field(PrintSettingsField::Kind::Flag, kManualDateRangeKey);
    manual.flag = &ManualDateRange;
    PrintSettingsField start = Field(PrintSettingsField::Kind::Date, kManualStartKey);
    start.date = &ManualStart;
    PrintSettingsField finish = Field(PrintSettingsField::Kind::Date, kManualFinishKey);
    finish.date = &ManualFinish;
    finish.fallback = kDefaultManualFinish;
    fields.push_back(manual);
    fields.push_back(start);
    fields.push_back(finish);
}

// ---- The records ----

GanttPrintSettings::GanttPrintSettings()
    : DateRangePrintSettings(settings_sections::GanttPrint, page_boxes::All, placement::AllPages, placement::AllPages,
                             kGanttTitle)
{}

// The fallbacks repeat the initial values of the members in the class. A new record takes those, a
// reset one takes these, so the two must stay the same; each fallback must also be among the
// allowed codes, or the range check would put in a value it rejects.
std::vector<PrintSettingsField> GanttPrintSettings::OwnFields()
{
    std::vector<PrintSettingsField> fields = {
        Code(kDescriptionsKey, Descriptions, kLeftCodes, placement::LeftPagesOnly),
        Code(kColumnHeadingsKey, ColumnHeadings, kHeaderCodes, placement::TopPagesOnly),
        Code(kLegendKey, Legend, kGanttLegendCodes, placement::AllPages),
    };
    AddDateRange(fields);
    return fields;
}

NodePrintSettings::NodePrintSettings(uint16_t sectionId, uint16_t titleId)
    : PrintSettings(sectionId, page_boxes::All, placement::AllPages, placement::AllPages, titleId)
{}

// The legend is either absent or on a page of its own: 7, which the Gantt record accepts, is
// turned into 0 here.
std::vector<PrintSettingsField> NodePrintSettings::OwnFields()
{
    return {Code(kLegendKey, Legend, kNodeLegendCodes, placement::None)};
}

GraphPrintSettings::GraphPrintSettings()
    : DateRangePrintSettings(settings_sections::GraphPrint, page_boxes::All, placement::AllPages, placement::AllPages,
                             0)
{}

std::vector<PrintSettingsField> GraphPrintSettings::OwnFields()
{
    std::vector<PrintSettingsField> fields = {Code(kYAxisKey, YAxisAndLegend, kLeftCodes, placement::LeftPagesOnly)};
    AddDateRange(fields);
    return fields;
}

DistributionPrintSettings::DistributionPrintSettings()
    : DateRangePrintSettings(settings_sections::DistributionPrint, page_boxes::All, placement::AllPages,
                             placement::AllPages, kDistributionTitle)
{}

// Column headings share the Gantt record's allowed codes but default to all pages instead of the
// top ones. The own block takes 2 * 2 + 9 = 13 bytes.
std::vector<PrintSettingsField> DistributionPrintSettings::OwnFields()
{
    std::vector<PrintSettingsField> fields = {
        Code(kDescriptionsKey, Descriptions, kLeftCodes, placement::LeftPagesOnly),
        Code(kColumnHeadingsKey, ColumnHeadings, kHeaderCodes, placement::AllPages),
    };
    AddDateRange(fields);
    return fields;
}

ListPrintSettings::ListPrintSettings(uint16_t sectionId, uint16_t titleId)
    : PrintSettings(sectionId, page_boxes::All, placement::AllPages, placement::AllPages, titleId)
{}

std::vector<PrintSettingsField> ListPrintSettings::OwnFields()
{
    return {Code(kColumnHeadingsKey, ColumnHeadings, kHeaderCodes, placement::AllPages)};
}

// The second argument is the border bits, so None stands for 0 there: no borders by default.
ReportWriterPrintSettings::ReportWriterPrintSettings()
    : PrintSettings(settings_sections::ReportWriterPrint, placement::None, placement::AllPages, placement::AllPages, 0)
{}

// ---- The application's records ----

namespace {

struct ApplicationPrintSettings {
    GanttPrintSettings gantt;
    NodePrintSettings network{settings_sections::NetworkPrint, kNetworkTitle};
    NodePrintSettings outlineTree{settings_sections::OutlineTreePrint, kOutlineTreeTitle};
    GraphPrintSettings graph;
    DistributionPrintSettings distribution;
    ListPrintSettings projectList{settings_sections::ProjectSSPrint, kProjectListTitle};
    ListPrintSettings taskList{settings_sections::TaskSSPrint, kTaskListTitle};
    ListPrintSettings resourceList{settings_sections::ResourceSSPrint, kResourceListTitle};
    ReportWriterPrintSettings reportWriter;
};

// A local static is made at the first call, so it exists whenever another function asks for it,
// and it starts out null. It is returned by reference so that the records can be replaced and
// destroyed through it.
std::unique_ptr<ApplicationPrintSettings>& Records()
{
    static std::unique_ptr<ApplicationPrintSettings> records;
    return records;
}

// Takes a pointer to a member, so the getters below share one test for missing records and return
// null instead of an address computed from a null object.
template <typename Record>
Record* Get(Record ApplicationPrintSettings::*member)
{
    ApplicationPrintSettings* records = Records().get();
    return records ? &(records->*member) : nullptr;
}

}  // namespace

GanttPrintSettings* GetGanttPrintSettings() { return Get(&ApplicationPrintSettings::gantt); }
NodePrintSettings* GetNetworkPrintSettings() { return Get(&ApplicationPrintSettings::network); }
NodePrintSettings* GetOutlineTreePrintSettings() { return Get(&ApplicationPrintSettings::outlineTree); }
GraphPrintSettings* GetGraphPrintSettings() { return Get(&ApplicationPrintSettings::graph); }
DistributionPrintSettings* GetDistributionPrintSettings() { return Get(&ApplicationPrintSettings::distribution); }
ListPrintSettings* GetProjectListPrintSettings() { return Get(&ApplicationPrintSettings::projectList); }
ListPrintSettings* GetTaskListPrintSettings() { return Get(&ApplicationPrintSettings::taskList); }
ListPrintSettings* GetResourceListPrintSettings() { return Get(&ApplicationPrintSettings::resourceList); }
ReportWriterPrintSettings* GetReportWriterPrintSettings() { return Get(&ApplicationPrintSettings::reportWriter); }

// Gives the records as their base type, so a caller can read, write or reset them in one loop. A
// record added to the struct must be listed here as well, or such a loop passes it by.
std::vector<PrintSettings*> AllPrintSettings()
{
    ApplicationPrintSettings* r = Records().get();
    if (!r)
        return {};
    return {&r->gantt,       &r->network,  &r->outlineTree,  &r->graph,       &r->distribution,
            &r->projectList, &r->taskList, &r->resourceList, &r->reportWriter};
}

// The new set is built completely before the old one is destroyed. Pointers handed out by the
// getters earlier then dangle and must be fetched again. The constructors load the titles, so the
// string resources must be available by now.
void MakePrintSettings() { Records() = std::make_unique<ApplicationPrintSettings>(); }

// Pointers from the getters are invalid afterwards. A second call does nothing.
void DestroyPrintSettings() { Records().reset(); }
