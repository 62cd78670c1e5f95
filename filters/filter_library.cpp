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

FilterLibraryReader::LineRead FilterLibraryReader::ReadCriteria(std::vector<BlockLines::Criterion>& criteria)
{
    criteria.clear();
    std::string field;
    for (;;) {
        const LineRead read = ReadLine(kCriterionLineChars, field);
        if (read != LineRead::Line || IsBlankLine(field))
            return read;
        BlockLines::Criterion& criterion = criteria.emplace_back();
        criterion.field = field;
        for (std::string* line : {&criterion.op, &criterion.values})
            if (const LineRead rest = ReadLine(kCriterionLineChars, *line); rest != LineRead::Line)
                return rest;
    }
}

std::vector<int16_t> FilterLibraryReader::ListCounts() const
{
    return {TaskFilterList() ? TaskFilterList()->Count() : int16_t(0),
            ResourceFilterList() ? ResourceFilterList()->Count() : int16_t(0)};
}

FilterLibraryReader::BlockParse FilterLibraryReader::ParseBlock(const BlockLines& lines, DataRecord& record,
                                                                Filter& scratch)
{
    // A field or a value may name a filter (as a field) whose block comes later; an operator
    // the field refuses is refused whatever comes.
    for (const BlockLines::Criterion& text : lines.criteria) {
        FilterCriterion& criterion = scratch.AppendCriterion();
        ErrorReport report;
        if (!criterion.ParseField(text.field.c_str(), record, report))
            return BlockParse::Waiting;
        if (!criterion.ParseOperator(text.op.c_str(), record, report))
            return BlockParse::Spoiled;
        if (!criterion.ParseValues(text.values.c_str(), record, report, false))
            return BlockParse::Waiting;
    }
    return BlockParse::Parsed;
}

bool FilterLibraryReader::TakeParsedBlock(FilterList& list, const BlockLines& lines, BlockParse parse,
                                          Filter& scratch, const std::vector<int16_t>& counts)
{
    ErrorReport report;
    if (parse != BlockParse::Parsed || scratch.CompileLogic(lines.logic.c_str(), report).failed()) {
        RemoveFiltersMadeSince(counts);
        return false;
    }
    NoteFiltersMadeSince(counts);
    Adopt(list, scratch, lines.idLine);
    return true;
}

bool FilterLibraryReader::IsParkedSlot(const Filter* filter) const
{
    return std::any_of(parked_.begin(), parked_.end(), [&](const ParkedBlock& parked) { return parked.slot == filter; });
}

void FilterLibraryReader::Park(FilterList& list, BlockLines& lines)
{
    const std::string name = Filter::StoredName(lines.name.c_str());
    Filter* slot = list.FindByName(name.c_str());
    for (ParkedBlock& parked : parked_)
        if (slot && parked.slot == slot) {
            // A later block of the same name is the one that counts, in the place of the first.
            parked.lines = std::move(lines);
            return;
        }
    bool made = false;
    if (!slot) {
        slot = list.FindOrAdd(name.c_str());
        made = true;
    } else if (IsPlaceholder(slot)) {
        // Named before its block: it takes the place the file gives it.
        std::erase(placeholders_, slot);
        list.MoveToEnd(slot);
    }
    if (!slot) {
        ++dropped_;
        return;
    }
    parked_.push_back(ParkedBlock{std::move(lines), slot, made});
}

void FilterLibraryReader::DropParked(FilterList& list, const ParkedBlock& parked)
{
    ++dropped_;
    // The place it held goes too, unless a filter already names it.
    const bool named = (TaskFilterList() && TaskFilterList()->IsReferenced(parked.slot, nullptr, nullptr)) ||
                       (ResourceFilterList() && ResourceFilterList()->IsReferenced(parked.slot, nullptr, nullptr));
    if (parked.slotMadeForIt && !named)
        list.Remove(parked.slot);
}

void FilterLibraryReader::TakeParkedBlocks(FilterList& list)
{
    DataRecord* record = list.Prototype();
    for (bool taken = record != nullptr; taken;) {
        taken = false;
        // Last first: a user written before the filter it uses waits on a block after it, so a
        // chain of them is taken in one pass.
        for (std::size_t i = parked_.size(); i-- > 0;) {
            Filter scratch(parked_[i].lines.name.c_str(), 0, nullptr);
            const std::vector<int16_t> counts = ListCounts();
            const BlockParse parse = ParseBlock(parked_[i].lines, *record, scratch);
            if (parse == BlockParse::Waiting) {
                RemoveFiltersMadeSince(counts);
                continue;
            }
            const ParkedBlock parked = std::move(parked_[i]);
            parked_.erase(parked_.begin() + std::ptrdiff_t(i));
            if (TakeParsedBlock(list, parked.lines, parse, scratch, counts))
                taken = true;
            else
                DropParked(list, parked);
        }
    }
    for (const ParkedBlock& parked : parked_)
        DropParked(list, parked);
    parked_.clear();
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
    // A later block of the name of a parked one is the one that counts.
    std::erase_if(parked_, [&](const ParkedBlock& parked) { return parked.slot == target; });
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
    if (holder && (IsPlaceholder(holder) || IsParkedSlot(holder))) {
        // A filter only named or waiting so far makes way for the one that the file gives its id.
        Renumber(list, *holder, FreshId(list));
        holder = nullptr;
    }
    Renumber(list, *target, holder ? FreshId(list) : id);
}

bool FilterLibraryReader::ReadSection(FilterList& list)
{
    DataRecord* record = list.Prototype();
    BlockLines lines;
    for (;;) {
        const LineRead nameRead = ReadLine(kNameLineChars, lines.name);
        if (nameRead == LineRead::Error || nameRead == LineRead::End || IsBlankLine(lines.name)) {
            TakeParkedBlocks(list);
            return nameRead != LineRead::Error;
        }
        const LineRead idRead = ReadLine(kIdLineChars, lines.idLine);
        const LineRead logicRead = idRead == LineRead::Line ? ReadLine(kLogicLineChars, lines.logic) : idRead;
        // A block the file ends inside lacks its empty line: it is not taken in part.
        const LineRead read = logicRead == LineRead::Line ? ReadCriteria(lines.criteria) : logicRead;
        Filter scratch(lines.name.c_str(), 0, nullptr);
        // A block may not redefine a fixed filter (a built-in or "Using Current Resource").
        const Filter* existing = list.FindByName(scratch.Name().c_str());
        if (read != LineRead::Line || !record || (existing && existing->IsFixed())) {
            ++dropped_;
        } else {
            const std::vector<int16_t> counts = ListCounts();
            const BlockParse parse = ParseBlock(lines, *record, scratch);
            if (parse == BlockParse::Waiting) {
                RemoveFiltersMadeSince(counts);
                Park(list, lines);
            } else if (!TakeParsedBlock(list, lines, parse, scratch, counts)) {
                ++dropped_;
            }
        }
        if (read != LineRead::Line) {
            TakeParkedBlocks(list);
            return read != LineRead::Error;
        }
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
