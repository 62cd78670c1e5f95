/*
 * Carries the rows of the exchange tables into the active project, the resource table and the
 * calendars, one pass per table. Run chooses the passes and their order; each gives a per-row
 * lambda to Pass, which has the row source fill the table's columns and call the lambda for each
 * row. Depending on the table, the lambda finds or makes the record that the row names, and Apply
 * writes the columns into it. The passes share the key indexes, the list of remaining starts and
 * schedule_, which collects the runs that rows make due. A status other than Ok ends its pass and
 * keeps the later ones from starting.
 */
#include "database/import_passes.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "database/calendar_row_adapter.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_column_plans.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/text_import.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

// The result points into the session's own column list, so a lookup made before a pass serves
// every row of it: the source puts each row's texts into these same columns. The list must
// therefore not grow or shrink while a Found is in use. A negative id, which KeyField gives for a
// missing entry, yields an empty Found whose Text is "".
ImportPasses::Found ImportPasses::Column(int16_t table, int16_t id, uint16_t kind)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    if (!columns || id < 0)
        return {};
    const int16_t index = FindColumn(columns, id, kind);
    return index < 0 ? Found{} : Found{&(*columns)[std::size_t(index)]};
}

Project* ImportPasses::Active() const
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

// The run is noted in schedule_ and not made here, so many rows can share one.
void ImportPasses::Changed(Project* project, bool schedule)
{
    if (!project)
        return;
    project->SetSaved(false);
    if (schedule)
        schedule_.Owe();
}

// Owes a run for this task alone, where the overload above owes one without naming a task.
void ImportPasses::Changed(Task& task)
{
    if (task.project)
        task.project->SetSaved(false);
    schedule_.OweForOnly(task);
}

// The passes use entry 1 for the task key, 2 for the resource key and 3 for a link's predecessor
// key.
int16_t ImportPasses::KeyField(int16_t entry) const
{
    const ImexKeyField* key = KeyFieldEntry(entry);
    return key ? key->fieldId : int16_t(-1);
}

// The false lets PassRows return this call directly. Run answers status_ when a pass fails, so a
// failing pass has to record its status here first.
bool ImportPasses::Stop(int16_t table, int16_t status)
{
    status_ = status;
    failedTable_ = table;
    return false;
}

// Wraps PassRows so that its early returns and its failures also reach EndPass.
template <class PerLine>
bool ImportPasses::Pass(int16_t table, PerLine&& perLine, bool onlyFirst)
{
    const bool ok = PassRows(table, perLine, onlyFirst);
    // The next pass, and whoever reads the project after the import, find the schedule current.
    schedule_.EndPass();
    return ok;
}

template <class PerLine>
bool ImportPasses::PassRows(int16_t table, PerLine&& perLine, bool onlyFirst)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    ImexRecord* templateRecord = GetImexSettings() ? GetImexSettings()->TableTemplate(table) : nullptr;
    // A table without columns has nothing to give its records.
    if (!columns || columns->empty() || !templateRecord)
        return true;
    // Makes the first Apply of this pass choose a plan. Were the name left from an earlier pass
    // over the same table, Apply would skip the choice and use plan_, which the end of that pass
    // set to null.
    inputPlanTable_ = imex_tables::None;
    const int16_t status = source_.ReadRows(
        table, *columns, *templateRecord, [&] { return perLine(*columns); }, onlyFirst);
    // The plan the lines were applied by serves the next run of the same columns.
    if (inputPlanTable_ == table && plan_ == &inputPlan_)
        if (ImexSettings* settings = GetImexSettings())
            settings->ColumnPlans().KeepPlan(table, session_.IsDatabaseMode(), *columns, std::move(inputPlan_));
    // The pass's own plan may just have been moved away, and a kept one belongs to the settings,
    // so the pointer is not held beyond the pass.
    plan_ = nullptr;
    return status == text_import_status::Ok ? true : Stop(table, status);
}

// Answers false when the table has no columns or no template as well as when ApplyColumns does,
// and the passes turn each of these into Stopped. It relies on PassRows having reset
// inputPlanTable_.
bool ImportPasses::Apply(int16_t table, ImexRecord& presenter)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    if (!columns)
        return false;
    // Entered by the first row of a pass; later rows find the table's name set and go straight to
    // ApplyColumns.
    if (inputPlanTable_ != table) {
        ImexRecord* templateRecord = GetImexSettings() ? GetImexSettings()->TableTemplate(table) : nullptr;
        if (!templateRecord)
            return false;
        // A kept plan is applied by in its place: it makes itself again for a record of
        // another kind as the pass's own would.
        plan_ = GetImexSettings()->ColumnPlans().PlanFor(table, session_.IsDatabaseMode(), *columns);
        if (!plan_) {
            inputPlan_ = ColumnInputPlan(BuildInputOrder(*columns, *templateRecord));
            plan_ = &inputPlan_;
        }
        inputPlanTable_ = table;
    }
    return ApplyColumns(*columns, *plan_, presenter, source_.DatabaseMode(), source_.RowNumber(), &schedule_);
}

// Serves keys of entry 1. A link's predecessor is read under entry 3, so LinkPass calls FindTask
// for it directly.
Task* ImportPasses::TaskOf(const Found& key, Project* project)
{
    if (!key.column || !project)
        return nullptr;
    return FindTask(KeyField(1), key.Text(), project, nullptr, nullptr);
}

// A number, ID or name is looked up in an index held per field; any other field goes to
// FindTaskByKey on each call, after the schedule has caught up.
Task* ImportPasses::FindTask(int16_t field, const char* keyText, Project* project, std::string* numberText,
                             std::string* idText)
{
    if (!project)
        return nullptr;
    if (!ImportTaskKeys::Indexes(field)) {
        // A key the schedule computes is read on a current schedule.
        schedule_.CatchUp();
        return FindTaskByKey(field, keyText, project, numberText, idText);
    }
    auto keys = taskKeys_.find(field);
    // An index is bound to one project by reference and cannot be pointed at another. When the
    // active project is no longer the one indexed, the entry is erased and built anew; try_emplace
    // alone would keep the old one.
    if (keys == taskKeys_.end() || &keys->second.IndexedOwner() != project) {
        taskKeys_.erase(field);
        keys = taskKeys_.try_emplace(field, *project, field).first;
    }
    return keys->second.Find(keyText, numberText, idText);
}

// Indexes of other projects are passed over because Refresh would add the unknown task to them as
// a new record.
void ImportPasses::Touched(Task& task)
{
    for (auto& [field, keys] : taskKeys_)
        if (&keys.IndexedOwner() == task.project)
            keys.Refresh(task);
}

Resource* ImportPasses::ResourceOf(const Found& key)
{
    return key.column ? FindResource(key.Text(), nullptr, nullptr) : nullptr;
}

Resource* ImportPasses::FindResource(const char* keyText, std::string* numberText, std::string* idText)
{
    const int16_t field = KeyField(2);
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return nullptr;
    if (!ImportResourceKeys::Indexes(field)) {
        // A key the schedule computes is read on a current schedule.
        schedule_.CatchUp();
        return FindResourceByKey(field, keyText, numberText, idText);
    }
    // One index is enough, as resources have a single key entry. It is replaced when the global
    // table or the key field is not the one it was built for.
    if (!resourceKeys_ || &resourceKeys_->IndexedOwner() != table || resourceKeys_->KeyField() != field)
        resourceKeys_.emplace(*table, field);
    return resourceKeys_->Find(keyText, numberText, idText);
}

// The key indexes are not told of the task here. Both callers call Touched once they have written
// its texts, so that it is indexed under its final key.
Task* ImportPasses::NewTask(Project& project)
{
    auto* task = new Task(&project);
    if (!task)
        return nullptr;
    task->taskNumber = project.NewTaskNumber();
    project.AppendTask(task, false);
    project.activeTask = task;
    schedule_.OweForOnly(*task);
    return task;
}

// Rows are not matched by a key here; one adapter takes them all. The schedules are invalidated
// and run even when the pass stopped early, since rows applied before the stop remain.
bool ImportPasses::CalendarPass()
{
    CalendarRowAdapter adapter;
    ImexRecord presenter(&adapter);
    const bool ok = Pass(imex_tables::Calendar, [&](ImexColumnList&) {
        return Apply(imex_tables::Calendar, presenter) ? text_import_status::Ok : text_import_status::Stopped;
    });
    // The calendars read may be those of any open project: every one is due for a full run,
    // which the end of the import makes; the active one runs now, for the passes after this.
    if (ProjectList* projects = OpenProjects())
        projects->InvalidateSchedules();
    if (Project* project = Active())
        project->Schedule();
    return ok;
}

bool ImportPasses::ProjectPass()
{
    return Pass(
        imex_tables::Project,
        [&](ImexColumnList&) {
            Project* project = Active();
            if (!project)
                return text_import_status::ProjectFailed;
            ImexRecord presenter(project);
            // The result is held back until the project is marked changed, because a row that
            // stops may already have set some of its fields.
            const bool goOn = Apply(imex_tables::Project, presenter);
            Changed(project, true);
            return goOn ? text_import_status::Ok : text_import_status::Stopped;
        },
        true);
}

// Matches each row to a resource by key and appends a new resource when none matches. The columns
// are looked up once, before the rows are read.
bool ImportPasses::ResourcePass()
{
    const Found key = Column(imex_tables::Resource, KeyField(2), imex_kinds::Key);
    const Found number = Column(imex_tables::Resource, 0, imex_kinds::Field);
    const Found id = Column(imex_tables::Resource, 1, imex_kinds::Field);
    return Pass(imex_tables::Resource, [&](ImexColumnList&) {
        ResourceTable* table = ResourceTable::Global();
        if (!table)
            return text_import_status::ResourceFailed;
        if (!key.column)
            return text_import_status::Ok;  // lines without a key cannot be matched
        // Lets the lookup blank a number or ID that is already in use. With the name as key and a
        // row giving Res# 7, a resource holding 7 makes numberText empty, and the column is
        // emptied before Apply sees it. When the number is itself the key, "" is passed and the
        // column is left alone, so the key text survives.
        std::string numberText = number.column && number.column != key.column ? number.Text() : "";
        std::string idText = id.column && id.column != key.column ? id.Text() : "";
        Resource* resource = FindResource(key.Text(), &numberText, &idText);
        if (number.column != key.column)
            number.Replace(numberText);
        if (id.column != key.column)
            id.Replace(idText);
        if (!resource) {
            resource = new Resource();
            if (!resource)
                return text_import_status::ResourceFailed;
            resource->number = table->AssignNextNumber();
            if (!table->Append(resource)) {
                // A resource the table did not take still belongs to this function.
                delete resource;
                return text_import_status::ResourceFailed;
            }
        }
        table->SetCurrentResource(resource);
        ImexRecord presenter(resource);
        const bool goOn = Apply(imex_tables::Resource, presenter);
        // The index reads the texts the line gave the resource (a new one counts as the last).
        if (resourceKeys_ && &resourceKeys_->IndexedOwner() == table)
            resourceKeys_->Refresh(*resource);
        table->SetSaved(false);
        schedule_.Owe();
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

// Makes the tasks that rows name, with their key text and no other column, so that LinkPass can
// run before TaskPass and still find both ends of a link. A task that exists already is only made
// active and marked changed.
bool ImportPasses::TaskKeyPass()
{
    const Found key = Column(imex_tables::Task, KeyField(1), imex_kinds::Key);
    return Pass(imex_tables::Task, [&](ImexColumnList& columns) {
        Project* project = Active();
        if (!project)
            return text_import_status::TaskFailed;
        if (!key.column)
            return text_import_status::Ok;
        Task* task = FindTask(KeyField(1), key.Text(), project, nullptr, nullptr);
        if (!task) {
            task = NewTask(*project);
            if (!task)
                return text_import_status::TaskFailed;
            ImexRecord presenter(task);
            // The key column lies in this same list, so the pointer difference is its index: the
            // third column gives 2.
            const int16_t index = int16_t(key.column - columns.data());
            const bool refused = key.HasText() && presenter.TextToField(columns, index) != 0;
            // Comes before the refusal is acted on, since the new task stays in the project either
            // way and the index must know it.
            Touched(*task);
            if (refused)
                return text_import_status::TaskFailed;
        }
        project->activeTask = task;
        Changed(*task);
        return text_import_status::Ok;
    });
}

// Sets all columns of the task rows, finding the tasks TaskKeyPass made if it ran, and records a
// remaining start per applied row for DistributionPass.
bool ImportPasses::TaskPass()
{
    const Found key = Column(imex_tables::Task, KeyField(1), imex_kinds::Key);
    const Found number = Column(imex_tables::Task, 0, imex_kinds::Field);
    const Found id = Column(imex_tables::Task, 1, imex_kinds::Field);
    const Found remainStart = Column(imex_tables::Task, imex_extra::RemainStart, imex_kinds::Extra);
    // Starts an empty list for this import. That the list exists, even without entries, is what
    // lets Run go on to DistributionPass.
    remainStarts_.emplace();
    return Pass(imex_tables::Task, [&](ImexColumnList&) {
        Project* project = Active();
        if (!project)
            return text_import_status::TaskFailed;
        if (!key.column)
            return text_import_status::Ok;
        std::string numberText = number.column && number.column != key.column ? number.Text() : "";
        std::string idText = id.column && id.column != key.column ? id.Text() : "";
        Task* task = FindTask(KeyField(1), key.Text(), project, &numberText, &idText);
        if (number.column != key.column)
            number.Replace(numberText);
        if (id.column != key.column)
            id.Replace(idText);
        if (!task) {
            task = NewTask(*project);
            if (!task)
                return text_import_status::TaskFailed;
        }
        project->activeTask = task;
        // Names the row's task to schedule_ before Apply passes schedule_ on to ApplyColumns.
        schedule_.Name(*task);
        ImexRecord presenter(task);
        const bool goOn = Apply(imex_tables::Task, presenter);
        Touched(*task);
        Changed(*task);
        // The -1 stays when the column is absent, its text is empty or ParseDateTime does not
        // answer above 0. The task is added to the list in those cases too, with -1 as its date.
        DateTime date = -1;
        if (remainStart.HasText()) {
            DateTime parsed = -1;
            if (ParseDateTime(String(remainStart.Text()), parsed) > 0)
                date = parsed;
        }
        remainStarts_->Add(task, date);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

// Rows add assignments but not tasks or resources: a row whose task or resource is not found is
// passed over and the pass goes on.
bool ImportPasses::AssignmentPass()
{
    const Found taskKey = Column(imex_tables::Assignment, 1, imex_kinds::ExtKey);
    const Found resourceKey = Column(imex_tables::Assignment, 2, imex_kinds::ExtKey);
    // No line of the pass changes a resource: the Res#, Res ID and Resource Name of each line
    // find theirs through the table's key lookup rather than a walk over the resources.
    const ResourceTable::KeyLookupScope resourceKeys(ResourceTable::Global());
    return Pass(imex_tables::Assignment, [&](ImexColumnList&) {
        Project* project = Active();
        Task* task = TaskOf(taskKey, project);
        Resource* resource = task ? ResourceOf(resourceKey) : nullptr;
        if (!task || !resource)
            return text_import_status::Ok;  // passed over
        project->activeTask = task;
        schedule_.Name(*task);
        if (ResourceTable* table = ResourceTable::Global())
            table->SetCurrentResource(resource);
        Assignment* assignment = FindAssignment(*task, resource);
        if (!assignment) {
            int16_t message = 0;
            if (!AddAssignment(*task, resource, true, false, nullptr, false, &message))
                return text_import_status::AssignFailed;
            // AddAssignment answers only whether it succeeded, so the new assignment is fetched by
            // a second search.
            assignment = FindAssignment(*task, resource);
            if (!assignment)
                return text_import_status::AssignFailed;
            // The new assignment marked its task: the run a field of this line reads names it.
            schedule_.OweForOnly(*task);
        }
        ImexRecord presenter(assignment);
        const bool goOn = Apply(imex_tables::Assignment, presenter);
        project->SetSaved(false);
        // Owed after Apply as well, because a run made while the columns were being set would not
        // cover values set after it.
        schedule_.OweForOnly(*task);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

// Rows add neither tasks nor assignments. The resource key selects one of the task's assignments,
// or the task itself when it equals the session's marker, compared without regard to case.
bool ImportPasses::DistributionPass()
{
    const Found taskKey = Column(imex_tables::Distribution, 1, imex_kinds::ExtKey);
    const Found resourceKey = Column(imex_tables::Distribution, 2, imex_kinds::ExtKey);
    const std::string marker = session_.NoResourceMarker();
    DistributionRowAdapter adapter(true);
    // The adapter keeps a pointer into remainStarts_, so the list has to outlive it; Run resets
    // the list only after this pass has returned.
    adapter.SetRemainStartList(remainStarts_ ? &*remainStarts_ : nullptr);
    adapter.SetDeferredSchedule(&schedule_);
    ImexRecord presenter(&adapter);
    const bool ok = Pass(imex_tables::Distribution, [&](ImexColumnList&) {
        Project* project = Active();
        Task* task = TaskOf(taskKey, project);
        if (!task)
            return text_import_status::Ok;
        project->activeTask = task;
        Assignment* assignment = nullptr;
        const bool own = resourceKey.column && CompareNoCase(resourceKey.Text(), marker.c_str()) == 0;
        // For a row of the task itself the assignment stays null and is handed to the adapter so.
        // Without a resource key column no row counts as such, and ResourceOf finds nothing, so
        // the rows are passed over.
        if (!own) {
            Resource* resource = ResourceOf(resourceKey);
            assignment = resource ? FindAssignment(*task, resource) : nullptr;
            if (!assignment)
                return text_import_status::Ok;
        }
        adapter.SetTask(task);
        adapter.SetAssignment(assignment);
        bool goOn = Apply(imex_tables::Distribution, presenter);
        // The row goes to the task once its line is read whole, whichever columns it has; a
        // row that cannot be stored is an input error of its dates.
        if (goOn && adapter.EndRow() != 0) {
            const Found dates = Column(imex_tables::Distribution, distribution_row_fields::Start1, imex_kinds::Field);
            // Without a Start1 column there is nothing to ask about, and the pass stops.
            goOn = dates.column &&
                   AskToGoOnAfterInputError(*dates.column, presenter, source_.DatabaseMode(), source_.RowNumber());
        }
        Changed(project, false);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
    // The last task is completed and scheduled before the passes after this one.
    adapter.SetTask(nullptr);
    // Pass made its own EndPass before the adapter let go of the last task, so what that step owes
    // needs this second one.
    schedule_.EndPass();
    return ok;
}

// A row for a pair that is already linked sets the fields of the existing link instead of adding
// another.
bool ImportPasses::LinkPass()
{
    const Found successorKey = Column(imex_tables::Link, 1, imex_kinds::ExtKey);
    const Found predecessorKey = Column(imex_tables::Link, 3, imex_kinds::ExtKey);
    return Pass(imex_tables::Link, [&](ImexColumnList&) {
        Project* project = Active();
        Task* successor = TaskOf(successorKey, project);
        // The predecessor may be keyed by another field than the successor, in which case FindTask
        // keeps a separate index for it.
        Task* predecessor = predecessorKey.column && project
                                ? FindTask(KeyField(3), predecessorKey.Text(), project, nullptr, nullptr)
                                : nullptr;
        if (!successor || !predecessor)
            return text_import_status::Ok;
        project->activeTask = successor;
        Link* link = FindLink(*successor, *predecessor);
        if (!link) {
            if (project->AddLink(predecessor, successor, 0) != 0)
                return text_import_status::LinkFailed;
            link = FindLink(*successor, *predecessor);
            if (!link)
                return text_import_status::LinkFailed;
        }
        ImexRecord presenter(link);
        const bool goOn = Apply(imex_tables::Link, presenter);
        Changed(project, true);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}



// With distributions selected, links come last, after tasks, assignments and distributions.
// Without them the order is task keys, links, tasks, assignments. The first failure turns ok
// false, and the && chains then skip the remaining passes.
int16_t ImportPasses::Run(const std::function<bool(int16_t)>& selected)
{
    DistributionSettings& distribution = GetDistributionSettings();
    // A shared setting, held at 1 through all passes and put back to 0 after a failed pass too.
    distribution.loadInProgress = 1;
    const bool distributions = selected(imex_tables::Distribution);
    bool ok = !selected(imex_tables::Calendar) || CalendarPass();
    ok = ok && (!selected(imex_tables::Project) || ProjectPass());
    ok = ok && (!selected(imex_tables::Resource) || ResourcePass());
    if (!distributions) {
        ok = ok && (!selected(imex_tables::Task) || TaskKeyPass());
        ok = ok && (!selected(imex_tables::Link) || LinkPass());
    }
    ok = ok && (!selected(imex_tables::Task) || TaskPass());
    ok = ok && (!selected(imex_tables::Assignment) || AssignmentPass());
    // Needs the list TaskPass fills. If distributions are selected but tasks are not, the pass is
    // skipped and ok is unchanged.
    ok = ok && (!distributions || !remainStarts_ || DistributionPass());
    ok = ok && (!distributions || !selected(imex_tables::Link) || LinkPass());
    // The list refers to tasks of this import, and a later Run without a task pass must not find
    // it.
    remainStarts_.reset();
    distribution.loadInProgress = 0;
    return ok ? int16_t(text_import_status::Ok) : status_;
}
