// The finishing pass of the MPX import: what can only be applied once every task exists.
// The link texts become links, summary tasks take their children by start-to-start links,
// links to a summary reach its children, and the progress read is applied.
#include "database/mpx_import.h"

#include "core/res_message.h"
#include "core/string.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "database/mpx_values.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/value_kind.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

constexpr FieldTextMode kImportMode = FieldTextMode::Undo;
constexpr uint16_t kUnknownLinkTaskId = 5425;
constexpr uint16_t kLinkRefusedId = 5426;

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

std::vector<Assignment*> RealAssignments(const Task& task)
{
    std::vector<Assignment*> list;
    for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment)
        if (auto* assignment = AsResourceAssignment(each))
            list.push_back(assignment);
    return list;
}

std::string UnitsText(double minutes)
{
    String text;
    FormatUnitsValue(minutes, kUnitHour, text, 2);
    return text.Text();
}

// One item of a link text: the task reference and its lag ("3SS+2d": "3SS" and "+2d").
struct LinkItem {
    std::string reference;
    std::string lag;
};

std::vector<LinkItem> SplitLinkItems(const std::string& text, char separator)
{
    std::vector<LinkItem> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const std::size_t sign = item.find_first_of("+-");
        LinkItem parsed;
        parsed.reference = item.substr(0, sign);
        if (sign != std::string::npos)
            parsed.lag = item.substr(sign);
        if (parsed.reference.find_first_not_of(" \t") != std::string::npos)
            items.push_back(parsed);
        start = end + 1;
    }
    return items;
}

// A reference of a link text: the task's number and the link type ("12SS" gives 12 and
// start-to-start, "12" finish-to-start); an SF link becomes SS. A type that is none of the
// four gives -1.
struct LinkReference {
    int32_t number = -1;
    int16_t type = FinishToStart;
    bool substituted = false;
};

LinkReference ParseLinkReference(const std::string& text)
{
    LinkReference reference;
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[i])))
        return reference;
    int32_t number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        if (number > 9999999)
            return reference;
    }
    reference.number = number;
    std::string type;
    for (; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t')
            type += char(std::toupper(static_cast<unsigned char>(text[i])));
    if (type.empty() || type == "FS")
        reference.type = FinishToStart;
    else if (type == "SS")
        reference.type = StartToStart;
    else if (type == "FF")
        reference.type = FinishToFinish;
    else if (type == "SF") {
        reference.type = StartToStart;
        reference.substituted = true;
    } else
        reference.type = -1;
    return reference;
}

std::string TrimmedText(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A message of the string table with its "%s", "%d", "%s" insertions filled in that order.
std::string NoteText(uint16_t id, const std::string& first, int32_t line, const std::string& second)
{
    std::string format = LoadResText(id);
    std::string out;
    int argument = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            out += argument == 0 ? first : argument == 1 ? std::to_string(line) : second;
            ++argument;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

// The tasks under a summary in WBS order: those after it deeper than it.
std::vector<Task*> Descendants(Task& summary)
{
    std::vector<Task*> list;
    const int16_t level = summary.OutlineLevel(1);
    for (Task* t = summary.NextInOrder(1); t && t->OutlineLevel(1) > level; t = t->NextInOrder(1))
        list.push_back(t);
    return list;
}

}  // namespace

void MpxImporter::Finish()
{
    // Each step that reads the schedule finds it run after the steps before it. A run that
    // neither a change nor a step that reads the schedule follows is left out: a second run
    // on a project that did not change gives the same schedule.
    ApplyLinkTexts();
    if (AnyPercentCompleteToApply())
        project_->Schedule();
    LinkSummaries();
    LinkToSummaryChildren();
    ApplyPercentComplete();
    project_->Schedule();
    if (ApplyActuals())
        project_->Schedule();
    if (ApplyWorkPerformed())
        project_->Schedule();
    RestoreDistributionSettings();
}

bool MpxImporter::AnyPercentLag() const
{
    for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
        if (std::strchr(task->texts[4].Text(), '%'))
            return true;
    return false;
}

void MpxImporter::ApplyLinkTexts()
{
    // A percent lag is a share of its predecessor's duration, which a run works out.
    if (AnyPercentLag())
        project_->Schedule();
    for (Task* task = project_->firstSheet; task; task = task->nextInSheet) {
        const std::string text = task->texts[4].Text();
        task->texts[4] = "";
        if (text.empty())
            continue;
        for (LinkItem& item : SplitLinkItems(text, reader_.Separator())) {
            const LinkReference reference = ParseLinkReference(item.reference);
            Task* other = reference.number >= 0 ? ReferencedTask(reference.number) : nullptr;
            if (!other || other == task || reference.type < 0) {
                notes_.push_back(NoteText(kUnknownLinkTaskId, task->taskName.Text(), LineOf(*task),
                                          TrimmedText(item.reference + item.lag)));
                continue;
            }
            if (reference.substituted)
                linksSubstituted_ = true;
            MakeLink(*task, *other, reference.type, item.lag);
        }
    }
}

Task* MpxImporter::ReferencedTask(int32_t number) const
{
    if (taskIdsListed_) {
        const auto found = tasksById_.find(number);
        return found == tasksById_.end() ? nullptr : found->second;
    }
    return number > 0 && number <= 32767 ? project_->FindTaskByNumber(int16_t(number)) : nullptr;
}

void MpxImporter::MakeLink(Task& task, Task& other, int16_t type, const std::string& lagText)
{
    // A predecessor list names the tasks before this one, a successor list those after it.
    Task& predecessor = predecessorsListed_ ? other : task;
    Task& successor = predecessorsListed_ ? task : other;
    const int16_t result = project_->AddLink(&predecessor, &successor, type);
    if (result == LinkResult::Refused || result == LinkResult::NoMemory) {
        notes_.push_back(NoteText(kLinkRefusedId, task.taskName.Text(), LineOf(task), other.taskName.Text()));
        return;
    }
    Link* link = successor.LinkFrom(predecessor);
    if (!link)
        return;
    const std::string lag = TrimmedText(lagText.size() > 1 && lagText[0] == '+' ? lagText.substr(1) : lagText);
    if (lag.empty())
        return;
    MpxDuration duration;
    if (!ParseMpxDuration(lag, kUnitDay, reader_.ThousandsSeparator(), true, duration)) {
        notes_.push_back(MpxStateMessage(MpxState::InvalidDuration, LineOf(task)));
        return;
    }
    std::string text;
    if (duration.percent) {
        // A share of the predecessor's duration, in its working minutes.
        const double minutes = duration.amount / 100.0 * double(predecessor.Duration());
        text = std::to_string(std::lround(minutes)) + UnitLetter(kUnitMinute);
    } else {
        text = ProgramDurationText(duration);
    }
    // A lag that the field refuses is reported by its check.
    (void)link->SetFieldText(LinkField::Lag, text.c_str(), kImportMode);
}

void MpxImporter::LinkSummaries()
{
    for (Task* summary = project_->FirstTaskInOrder(1); summary; summary = summary->NextInOrder(1)) {
        if (!summary->HasOutlineChildren(1))
            continue;
        summary->displayOptions |= TaskDisplay::HideGanttBar;
        (void)summary->SetHammock(false);
        summary->options |= TaskOption::Alap;
        const int16_t level = summary->OutlineLevel(1);
        for (Task* child = summary->NextInOrder(1); child && child->OutlineLevel(1) > level;
             child = child->NextInOrder(1))
            if (child->OutlineLevel(1) == level + 1)
                (void)project_->AddLink(summary, child, StartToStart);
    }
}

void MpxImporter::LinkToSummaryChildren()
{
    for (Task* task = project_->FirstTaskInOrder(1); task; task = task->NextInOrder(1)) {
        // The links are taken first: the ones added below join the same list.
        std::vector<std::pair<Task*, int16_t>> links;
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            if (link->type != StartToStart && link->predecessor && link->predecessor->HasOutlineChildren(1))
                links.emplace_back(link->predecessor, link->type);
        for (const auto& [summary, type] : links) {
            const std::vector<Task*> under = Descendants(*summary);
            const std::set<Task*> group(under.begin(), under.end());
            if (task == summary || group.count(task))
                continue;
            // A child that leads to another child is inner: the last of each chain links on.
            std::set<Task*> inner;
            for (Task* child : under)
                for (Link* link = child->FirstPredecessor(); link; link = link->NextLink())
                    if (group.count(link->predecessor))
                        inner.insert(link->predecessor);
            for (Task* child : under)
                if (!inner.count(child))
                    (void)project_->AddLink(child, task, type);
        }
    }
}

namespace {

// The percent complete a task's text gives to apply: none for an empty text, one that is not
// a percentage, or nothing done.
bool IsPercentToApply(const std::string& text)
{
    double fraction = 0.0;
    return !text.empty() && ParsePercent(String(text.c_str()), fraction) >= 0 && fraction > 0.0;
}

}  // namespace

bool MpxImporter::AnyPercentCompleteToApply() const
{
    for (NumberListNode* node = project_->firstNumber; node; node = node->next)
        if (IsPercentToApply(node->task->texts[3].Text()))
            return true;
    return false;
}

void MpxImporter::ApplyPercentComplete()
{
    for (NumberListNode* node = project_->firstNumber; node; node = node->next) {
        Task* task = node->task;
        const std::string text = task->texts[3].Text();
        task->texts[3] = "";
        if (!IsPercentToApply(text))
            continue;
        (void)task->SetFieldText(TaskField::PercentComplete, text.c_str(), kImportMode);
        project_->Schedule();
    }
}

bool MpxImporter::ApplyActuals()
{
    bool changed = false;
    auto carriedCost = [this](const Assignment* assignment) {
        const auto found = carriedActualCost_.find(assignment);
        return found == carriedActualCost_.end() ? 0.0 : found->second;
    };
    for (NumberListNode* node = project_->firstNumber; node; node = node->next) {
        for (Assignment* assignment : RealAssignments(*node->task)) {
            const double effort = assignment->GetValue(ValueKind::Effort, true);
            // A resource priced per use counts its units, not hours ("3*"): the file's work is
            // read in hours, so its number of hours is the count.
            const bool perUse = perUseAssignments_.count(assignment) > 0;
            const double actualUnits = perUse ? assignment->number1 / MinutesPerRateUnit(kUnitHour) : assignment->number1;
            if (!NearlyEqual(actualUnits, assignment->GetValue(ValueKind::Actual, true))) {
                changed = true;
                String count;
                count.FormatReal(actualUnits, 0, 2);
                count += "*";
                (void)assignment->SetFieldText(AssignmentField::ActualUnits,
                                               perUse ? count.Text() : UnitsText(actualUnits).c_str(), kImportMode);
            }
            const double cost = carriedCost(assignment);
            if (!NearlyEqual(cost, assignment->GetValue(ValueKind::Actual, false))) {
                changed = true;
                String text;
                text.FormatReal(cost, 0, 2);
                (void)assignment->SetFieldText(AssignmentField::ActualCost, text.Text(), kImportMode);
            }
            // The work the file gave stays the whole: what is not actual remains. A rate
            // assignment takes the remaining units as a fixed amount for the moment and keeps
            // its rate; a fixed amount or a spread distribution takes them as it stands, so
            // that no assignment changes its kind.
            const double remaining = effort - assignment->GetValue(ValueKind::Actual, true);
            if (remaining >= 0.0 && !NearlyEqual(remaining, assignment->GetValue(ValueKind::Remaining, true))) {
                changed = true;
                if (assignment->unitsMode == UnitsMode::Uniform) {
                    const double rate = assignment->rate;
                    assignment->SetUnitsMode(UnitsMode::Effort);
                    (void)assignment->SetRemainingUnits(remaining);
                    assignment->SetUnitsMode(UnitsMode::Uniform);
                    assignment->rate = rate;
                } else {
                    (void)assignment->SetRemainingUnits(remaining);
                }
            }
            changed = changed || assignment->number1 != 0.0;
            assignment->number1 = 0.0;
        }
    }
    carriedActualCost_.clear();
    perUseAssignments_.clear();
    return changed;
}

bool MpxImporter::ApplyWorkPerformed()
{
    bool changed = false;
    for (Task* task = project_->firstSheet; task; task = task->nextInSheet) {
        const std::string text = task->texts[2].Text();
        task->texts[2] = "";
        double fraction = 0.0;
        if (text.empty() || ParsePercent(String(text.c_str()), fraction) < 0 || fraction <= 0.0)
            continue;
        for (Assignment* assignment : RealAssignments(*task)) {
            (void)assignment->SetWorkPerformedUnits(assignment->GetValue(ValueKind::Baseline, true) * fraction);
            changed = true;
        }
    }
    return changed;
}
