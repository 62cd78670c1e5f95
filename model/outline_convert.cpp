/*
 * Turns the codes of an outline's records into outline levels and order, or the outline into fresh
 * codes. RunCodeConversion finds the code structure and the outline, opens an undo group, lets the
 * outline record its old state, then runs one of the two Derive functions and broadcasts the
 * change. Those functions see records only by index through CodedOutline. RecordCodedOutline
 * resolves an index in records_, a snapshot of the linked node list that has to be collected
 * before a conversion and again whenever the list is relinked.
 */
#include "model/outline_convert.h"

#include <algorithm>
#include <numeric>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/outline_list.h"
#include "model/outline_node.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/whole_kind_undo_recorder.h"

namespace {

// Null until RegisterRbsCodedOutline sets it; until then an Rbs conversion returns false and
// changes nothing.
RbsOutlineSource rbsSource = nullptr;

}  // namespace

// ---- Outlines of records ----

void RecordCodedOutline::Collect()
{
    records_.clear();
    // Nodes without a record are skipped, so an index counts records in list order, not nodes.
    for (OutlineNode* node = outline_.head; node; node = node->next)
        if (node->record)
            records_.push_back(node->record);
}

int32_t RecordCodedOutline::RecordCount() const { return int32_t(records_.size()); }

// The index is not checked here or in the other accessors; callers keep it from 0 to RecordCount()
// - 1.
std::string RecordCodedOutline::Code(int32_t index) const { return CodeOf(*records_[size_t(index)]).Text(); }

void RecordCodedOutline::SetCode(int32_t index, const std::string& code)
{
    CodeOf(*records_[size_t(index)]) = code.c_str();
}

uint8_t RecordCodedOutline::Level(int32_t index) const { return NodeOf(*records_[size_t(index)]).level; }

// Relinks the nodes in the given order. Both order and levels are read by new position, but the
// values in order index records_ as last collected, so records_ must stay untouched until the loop
// ends.
void RecordCodedOutline::Rebuild(const std::vector<int32_t>& order, const std::vector<uint8_t>& levels)
{
    // The latest node at each level, indexed by the level itself. With levels 1, 2, 3, 2 the
    // fourth node finds its parent, the first node, in lastAt[1].
    OutlineNode* lastAt[kMaxOutlineLevel + 1] = {};
    OutlineNode* previous = nullptr;
    outline_.head = outline_.tail = nullptr;
    for (size_t i = 0; i < order.size(); ++i) {
        OutlineNode& node = NodeOf(*records_[size_t(order[i])]);
        const uint8_t level = std::clamp<uint8_t>(levels[i], kMinOutlineLevel, kMaxOutlineLevel);
        node.level = level;
        node.parent = level > kMinOutlineLevel ? lastAt[level - 1] : nullptr;
        // Ends the list if this node is the last; otherwise the next pass sets the pointer.
        node.next = nullptr;
        lastAt[level] = &node;
        // Deeper entries belong to the branch just left; kept, they could give a later node a
        // parent from that branch.
        for (uint8_t deeper = uint8_t(level + 1); deeper <= kMaxOutlineLevel; ++deeper)
            lastAt[deeper] = nullptr;
        if (previous)
            previous->next = &node;
        else
            outline_.head = &node;
        previous = &node;
    }
    outline_.tail = previous;
    // Collected again so that indexes follow the new order.
    Collect();
}

void RecordCodedOutline::RecordOutlineUndo()
{
    // The prototype gives access to all records of the kind, whose level, next and parent are
    // recorded in turn. Head and tail belong to the list, not to a record, and are recorded
    // separately. This has to run before Rebuild overwrites them.
    if (DataRecord* prototype = Prototype()) {
        RecordAllObjectsUndo(*prototype, [this](DataRecord& record) -> uint8_t& { return NodeOf(record).level; });
        RecordAllObjectsUndo(*prototype, [this](DataRecord& record) -> OutlineNode*& { return NodeOf(record).next; });
        RecordAllObjectsUndo(*prototype, [this](DataRecord& record) -> OutlineNode*& { return NodeOf(record).parent; });
    }
    RecordUndo<DataUndo>(&outline_.head, uint16_t(sizeof outline_.head));
    RecordUndo<DataUndo>(&outline_.tail, uint16_t(sizeof outline_.tail));
}

void RecordCodedOutline::RecordCodeUndo()
{
    if (DataRecord* prototype = Prototype())
        RecordAllStringsUndo(*prototype, [this](DataRecord& record) -> String& { return CodeOf(record); });
}

// ---- The task outlines ----

TaskCodedOutline::TaskCodedOutline(Project& project, CodeKind kind)
    : RecordCodedOutline(kind == CodeKind::Obs ? static_cast<OutlineList&>(project.obsOutline)
                                               : static_cast<OutlineList&>(project.wbsOutline)),
      project_(project), wbs_(kind != CodeKind::Obs)
{
    Collect();
}

OutlineNode& TaskCodedOutline::NodeOf(DataRecord& record) const
{
    Task& task = static_cast<Task&>(record);
    // Must pick the same side as the list chosen in the constructor, or the nodes of one outline
    // would be linked into the other.
    return wbs_ ? task.wbsNode : task.obsNode;
}

String& TaskCodedOutline::CodeOf(DataRecord& record) const
{
    Task& task = static_cast<Task&>(record);
    return wbs_ ? task.wbsCode : task.obsCode;
}

DataRecord* TaskCodedOutline::Prototype() const { return GetPrototypes().taskTemplate; }

void TaskCodedOutline::MarkChanged() { project_.SetSaved(false); }

// ---- The conversions ----

void DeriveOutlineFromCodes(CodedOutline& outline, const CodeStructure& structure)
{
    const int32_t count = outline.RecordCount();
    if (count == 0)
        return;
    // Copied once, since the sort compares each code repeatedly.
    std::vector<std::string> codes;
    codes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        codes.push_back(outline.Code(i));
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so records with equal codes keep their present outline order.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return structure.CompareCodes(codes[size_t(a)].c_str(), codes[size_t(b)].c_str()) < 0;
    });
    std::vector<uint8_t> levels;
    levels.reserve(size_t(count));
    // Levels are counted from the first sorted code, whatever its depth, and go at most one deeper
    // than the record before. If LevelOfCode gives 0, 2, 1, then c is 1, 3, 2 and the levels
    // become 1, 2, 2: the second would be 3 but is held to previous + 1. A code shallower than the
    // first gets level 1.
    int32_t base = 0;
    int32_t previous = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t c = structure.LevelOfCode(codes[size_t(order[i])].c_str()) + 1;
        int32_t level = 1;
        if (i == 0) {
            base = c;
        } else {
            level = std::max(c - base + 1, 1);
            level = std::min(level, previous + 1);
        }
        level = std::min<int32_t>(level, kMaxOutlineLevel);
        levels.push_back(uint8_t(level));
        previous = level;
    }
    outline.Rebuild(order, levels);
}

int32_t DeriveCodesFromOutline(CodedOutline& outline, const CodeStructure& structure)
{
    const int32_t count = outline.RecordCount();
    if (count == 0)
        return 0;
    // The first record gets the start string and the text of level 0, whatever its own outline
    // level.
    const std::string first = std::string(structure.StartString().Text()) + structure.Level(0).text.Text();
    String code(first.c_str());
    outline.SetCode(0, code.Text());
    int32_t full = 0;
    // NextCode advances code in place, so each record's code follows from the one before and the
    // records must be visited in outline order.
    for (int32_t i = 1; i < count; ++i) {
        // Outline levels count from 1, structure levels from 0.
        const int16_t level = int16_t(std::clamp<int32_t>(outline.Level(i), kMinOutlineLevel, kMaxOutlineLevel) - 1);
        // A record whose level has no next code is counted but still gets the text held in code.
        if (!structure.NextCode(code, level, false))
            ++full;
        outline.SetCode(i, code.Text());
    }
    return full;
}

int16_t CompareCodesOfKind(CodeKind kind, const char* a, const char* b)
{
    const CodeStructure* structure = GetCodeStructure(kind);
    if (!structure)
        return 0;
    // A null code compares as an empty one.
    return structure->CompareCodes(a ? a : "", b ? b : "");
}

void RegisterRbsCodedOutline(RbsOutlineSource source) { rbsSource = source; }

// Returns false, before any undo group is opened, when the kind has no structure or there is no
// outline to convert.
bool RunCodeConversion(CodeKind kind, ConvertDirection direction, ChangeNode* sender)
{
    const CodeStructure* structure = GetCodeStructure(kind);
    if (!structure)
        return false;
    std::unique_ptr<CodedOutline> outline;
    if (kind == CodeKind::Rbs) {
        if (rbsSource)
            outline = rbsSource();
    } else if (ProjectList* projects = OpenProjects(); projects && projects->active) {
        outline = std::make_unique<TaskCodedOutline>(*projects->active, kind);
    }
    if (!outline)
        return false;
    const size_t k = size_t(kind);
    const bool toOutline = direction == ConvertDirection::CodeToOutline;
    // The same change code labels the undo group and the broadcast.
    const int16_t code = toOutline ? change_codes::kDeriveOutlineCodes[k] : change_codes::kDeriveCodeCodes[k];
    if (UndoManager* manager = UndoManager::Instance())
        manager->OpenGroup(toOutline ? undo_group_names::kDeriveOutlineNames[k] : undo_group_names::kDeriveCodeNames[k],
                           code);
    const bool recording = UndoIsRecording();
    // In both branches the old state is recorded first, because the conversion overwrites it in
    // place.
    if (toOutline) {
        if (recording)
            outline->RecordOutlineUndo();
        DeriveOutlineFromCodes(*outline, *structure);
    } else {
        if (recording)
            outline->RecordCodeUndo();
        // A level that ran out of codes repeats its last code; the user hears of it once.
        if (DeriveCodesFromOutline(*outline, *structure) > 0)
            ShowWarning(code_strings::LevelFull);
    }
    outline->MarkChanged();
    BroadcastChange(sender, code);
    return true;
}
