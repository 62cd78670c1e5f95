#include "filters/filter_library.h"

#include "core/byte_stream.h"
#include "core/disk_file.h"
#include "core/res_message.h"
#include "core/string.h"
#include "filters/built_in_filters.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/formula_library.h"
#include "filters/operator_words.h"
#include "model/data_record.h"
#include "model/field_table.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// The longest line of each kind the reader keeps.
constexpr int kNameLineChars = 80;
constexpr int kIdLineChars = 9;
constexpr int kLogicLineChars = 80;
constexpr int kCriterionLineChars = 255;

bool WriteLine(ByteStream& file, const std::string& text) { return !String(text.c_str()).WriteLine(file); }

bool IsBlankLine(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Only user filters go to the file: not the fixed ones, not those with a test of their own.
bool IsWritten(const Filter& filter) { return !filter.IsFixed() && !filter.Test(); }

// The id a line starts with, 0 when it starts with no number or the number is no id of the
// list: an id keeps the filter's field index (fixed fields + id) a 16-bit number.
uint16_t IdOfLine(const std::string& line, const DataRecord* prototype)
{
    const int32_t largest = INT16_MAX - (prototype ? prototype->FixedFieldCount() : 0);
    int32_t id = 0;
    std::size_t at = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        id = id * 10 + (line[at] - '0');
        if (id > largest)
            return 0;
    }
    return at == 0 ? 0 : uint16_t(id);
}

// A filter of the list other than the one given that holds the id.
Filter* HolderOfId(const FilterList& list, uint16_t id, const Filter* except)
{
    for (int16_t i = 0; i < list.Count(); ++i)
        if (Filter* other = list.At(i); other != except && other->Id() == id)
            return other;
    return nullptr;
}

uint16_t FreshId(const FilterList& list) { return uint16_t(list.NextId() + 1); }

// The definition of source, under the target's own id and list.
void TakeDefinition(Filter& target, const Filter& source)
{
    const uint16_t id = target.Id();
    target.CopyFrom(source);
    target.SetId(id);
}

}  // namespace

// ---- Writing ----

bool WriteFilterLibrary(FilterList& list, ByteStream& file)
{
    DataRecord* record = list.Prototype();
    for (int16_t i = 0; i < list.Count(); ++i) {
        Filter& filter = *list.At(i);
        if (!IsWritten(filter))
            continue;
        if (!WriteLine(file, filter.Name()) || !WriteLine(file, std::to_string(filter.Id())) ||
            !WriteLine(file, filter.Logic().SourceText()))
            return false;
        for (int16_t k = 0; k < filter.CriterionCount(); ++k) {
            const FilterCriterion& criterion = *filter.CriterionAt(k);
            char field[kFieldNameBuffer] = {};
            if (record && criterion.field >= 0)
                record->GetFieldName(criterion.field, field);
            const std::string values = record ? criterion.ValuesText(*record) : std::string();
            if (!WriteLine(file, field) || !WriteLine(file, OperatorWord(criterion.op)) || !WriteLine(file, values))
                return false;
        }
        if (!WriteLine(file, ""))
            return false;
    }
    return WriteLine(file, "");
}

// ---- Reading ----

FilterLibraryReader::LineRead FilterLibraryReader::ReadLine(int maximum, std::string& line)
{
    line.clear();
    if (ended_)
        return LineRead::End;
    String text;
    bool eof = false;
    if (text.ReadLine(file_, maximum, eof) != 0)
        return LineRead::Error;
    // A text line holds no NUL: what follows one is no part of the line.
    line.assign(text.Text(), ::strnlen(text.Text(), std::size_t(text.Length())));
    if (eof) {
        ended_ = true;
        // The last line of a file needs no line end; a Ctrl-Z or the end alone is no line.
        if (line.empty())
            return LineRead::End;
    }
    return LineRead::Line;
}

FilterLibraryReader::LineRead FilterLibraryReader::SkipCriteria()
{
    std::string line;
    for (;;) {
        const LineRead field = ReadLine(kCriterionLineChars, line);
        if (field != LineRead::Line || IsBlankLine(line))
            return field;
        for (int i = 0; i < 2; ++i)
            if (const LineRead rest = ReadLine(kCriterionLineChars, line); rest != LineRead::Line)
                return rest;
    }
}

void FilterLibraryReader::RemoveFiltersMadeSince(const std::vector<int16_t>& counts)
{
    // What a dropped block's values made is named by nothing else.
    FilterList* lists[2] = {TaskFilterList(), ResourceFilterList()};
    for (std::size_t k = 0; k < 2; ++k)
        while (lists[k] && lists[k]->Count() > counts[k])
            lists[k]->Remove(lists[k]->At(int16_t(lists[k]->Count() - 1)));
}

bool FilterLibraryReader::IsPlaceholder(const Filter* filter) const
{
    return std::find(placeholders_.begin(), placeholders_.end(), filter) != placeholders_.end();
}

void FilterLibraryReader::NoteFiltersMadeSince(const std::vector<int16_t>& counts)
{
    // A value that names a filter not there yet makes it at the end of its list.
    const FilterList* lists[2] = {TaskFilterList(), ResourceFilterList()};
    for (std::size_t k = 0; k < 2; ++k)
        if (lists[k])
            for (int16_t i = counts[k]; i < lists[k]->Count(); ++i)
                placeholders_.push_back(lists[k]->At(i));
}

void FilterLibraryReader::Renumber(FilterList& list, Filter& filter, uint16_t id)
{
    const uint16_t old = filter.Id();
    if (old == id)
        return;
    filter.SetId(id);
    DataRecord* record = list.Prototype();
    if (!record)
        return;
    const int16_t fixed = record->FixedFieldCount();
    const auto field = [&](uint16_t number) { return int16_t(fixed + number); };
    for (int16_t i = 0; i < list.Count(); ++i) {
        Filter& user = *list.At(i);
        for (int16_t k = 0; k < user.CriterionCount(); ++k) {
            FilterCriterion& criterion = *user.CriterionAt(k);
            if (criterion.field == field(old))
                criterion.field = field(id);
            for (CriterionValue& value : criterion.values)
                if (value.kind == CriterionValue::OtherField && value.field == field(old))
                    value.field = field(id);
        }
    }
}

void FilterLibraryReader::Adopt(FilterList& list, Filter& scratch, const std::string& idLine)
{
    Filter* target = list.FindOrAdd(scratch.Name().c_str());
    if (!target)
        return;
    if (IsPlaceholder(target)) {
        // Named before its block: it takes the place the file gives it.
        std::erase(placeholders_, target);
        list.MoveToEnd(target);
    }
    TakeDefinition(*target, scratch);
    if (target->RefersTo(target, list.Prototype(), nullptr)) {
        // Emptied in place: other filters may already name it.
        const Filter empty(scratch.Name().c_str(), 0, nullptr);
        TakeDefinition(*target, empty);
    }
    const uint16_t id = IdOfLine(idLine, list.Prototype());
    if (id == 0)
        return;
    Filter* holder = HolderOfId(list, id, target);
    if (holder && IsPlaceholder(holder)) {
        // A filter only named so far makes way for the one that the file gives its id.
        Renumber(list, *holder, FreshId(list));
        holder = nullptr;
    }
    Renumber(list, *target, holder ? FreshId(list) : id);
}

bool FilterLibraryReader::ReadSection(FilterList& list)
{
    DataRecord* record = list.Prototype();
    std::string name;
    std::string idLine;
    std::string logic;
    std::string field;
    std::string op;
    std::string values;
    for (;;) {
        const LineRead nameRead = ReadLine(kNameLineChars, name);
        if (nameRead == LineRead::Error)
            return false;
        if (nameRead == LineRead::End || IsBlankLine(name))
            return true;
        const LineRead idRead = ReadLine(kIdLineChars, idLine);
        const LineRead logicRead = idRead == LineRead::Line ? ReadLine(kLogicLineChars, logic) : idRead;
        if (logicRead != LineRead::Line) {
            ++dropped_;
            return logicRead != LineRead::Error;
        }
        Filter scratch(name.c_str(), 0, nullptr);
        // A block may not redefine a fixed filter (a built-in or "Using Current Resource").
        const Filter* existing = list.FindByName(scratch.Name().c_str());
        bool spoiled = !record || (existing && existing->IsFixed());
        const std::vector<int16_t> counts = {TaskFilterList() ? TaskFilterList()->Count() : int16_t(0),
                                             ResourceFilterList() ? ResourceFilterList()->Count() : int16_t(0)};
        LineRead read = LineRead::Line;
        for (;;) {
            read = ReadLine(kCriterionLineChars, field);
            if (read != LineRead::Line || IsBlankLine(field))
                break;
            read = ReadLine(kCriterionLineChars, op);
            if (read == LineRead::Line)
                read = ReadLine(kCriterionLineChars, values);
            if (read != LineRead::Line)
                break;
            if (spoiled)
                continue;
            FilterCriterion& criterion = scratch.AppendCriterion();
            ErrorReport report;
            spoiled = !criterion.ParseField(field.c_str(), *record, report) ||
                      !criterion.ParseOperator(op.c_str(), *record, report) ||
                      !criterion.ParseValues(values.c_str(), *record, report, false);
            if (spoiled) {
                read = SkipCriteria();
                break;
            }
        }
        // A block the file ends inside lacks its empty line: it is not taken in part.
        if (read != LineRead::Line)
            spoiled = true;
        ErrorReport report;
        if (spoiled || scratch.CompileLogic(logic.c_str(), report).failed()) {
            ++dropped_;
            RemoveFiltersMadeSince(counts);
        } else {
            NoteFiltersMadeSince(counts);
            Adopt(list, scratch, idLine);
        }
        if (read != LineRead::Line)
            return read == LineRead::End;
    }
}

bool ReadFilterLibrary(FilterList& list, ByteStream& file)
{
    FilterLibraryReader reader(file);
    return reader.ReadSection(list);
}

// ---- The library of the file kind ----

bool FilterLibrary::Read(DiskFile& file)
{
    FilterList* tasks = TaskFilterList();
    FilterList* resources = ResourceFilterList();
    if (!tasks || !resources)
        return false;
    FilterLibraryReader reader(file);
    const bool read = reader.ReadSection(*tasks) && reader.ReadSection(*resources);
    if (reader.Dropped() > 0)
        ShowWarningArg(filter_library_messages::FiltersDropped, std::to_string(reader.Dropped()).c_str());
    return read;
}

bool FilterLibrary::Write(DiskFile& file)
{
    FilterList* tasks = TaskFilterList();
    FilterList* resources = ResourceFilterList();
    return tasks && resources && WriteFilterLibrary(*tasks, file) && WriteFilterLibrary(*resources, file);
}

void FilterLibrary::Reset() { (void)ResetFilterLibrary(); }  // always 0: the lists are emptied in place

void FilterLibrary::AfterRead()
{
    // Formulas name filter fields by their numbers, which the file may have changed.
    RecompileFormulaTables();
}

FilterLibrary& TheFilterLibrary()
{
    static FilterLibrary library;
    return library;
}
