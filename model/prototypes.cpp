/*
 * Builds and tears down the single set of prototype records and formula tables that GetPrototypes
 * hands out. Creation runs in stages: formula tables, records, field tables, links between the
 * records, and finally the formula files. A non-null taskTemplate marks the set as built, both for
 * a repeated creation and for the teardown, which clears every pointer so that the set can be
 * created again.
 */
#include "model/prototypes.h"

#include "files/services/files_services.h"
#include "model/data_record.h"
#include "model/link.h"
#include "model/project.h"
#include "model/task.h"

void DestroyFilterFieldDescriptor();

ModelPrototypes& GetPrototypes()
{
    static ModelPrototypes prototypes;
    return prototypes;
}

void ResetFormulaTable(FormulaTable& table) { table.Reset(); }

void ResetFormulaTables()
{
    ModelPrototypes& p = GetPrototypes();
    // Null tables are skipped, so a reset is harmless before creation and after the teardown.
    for (FormulaTable* table : {p.projectFormulas, p.taskFormulas, p.resourceFormulas, p.assignmentFormulas}) {
        if (table)
            ResetFormulaTable(*table);
    }
}

bool CreatePrototypeRecords()
{
    ModelPrototypes& p = GetPrototypes();
    if (p.taskTemplate)
        return true;

    p.projectFormulas = new FormulaTable;
    p.taskFormulas = new FormulaTable;
    p.resourceFormulas = new FormulaTable;
    p.assignmentFormulas = new FormulaTable;
    ResetFormulaTables();

    // Template prototypes, then the default ones, then the two links.
    p.taskTemplate = new Task(nullptr);
    p.projectTemplate = new Project();
    p.assignmentTemplate = new OwnAssignment();
    p.taskDefault = new Task(nullptr);
    p.projectDefault = new Project();
    p.assignmentDefault = new OwnAssignment();
    p.linkDefault = new Link();
    p.linkTemplate = new Link();
    if (!p.taskTemplate || !p.projectTemplate || !p.taskDefault || !p.projectDefault || !p.linkDefault ||
        !p.linkTemplate) {
        // Deleting the null members is harmless, so a partly built set can go through the full
        // teardown.
        DestroyPrototypeRecords();
        return false;
    }

    BuildLinkFieldTable(*p.linkTemplate);
    BuildTaskFieldTable(*p.taskTemplate);
    BuildProjectFieldTable(*p.projectTemplate);

    // All four prototypes are given the same default calendar.
    Calendar* defaults = DefaultCalendarCell();
    *p.taskTemplate->CalendarCell() = defaults;
    *p.taskDefault->CalendarCell() = defaults;
    *p.projectTemplate->CalendarCell() = defaults;
    *p.projectDefault->CalendarCell() = defaults;

    p.taskTemplate->project = p.projectTemplate;
    p.taskDefault->project = p.projectDefault;
    p.assignmentTemplate->task = p.taskTemplate;
    p.assignmentDefault->task = p.taskDefault;

    // The prototype tasks' embedded assignments take their values from the separate assignment
    // prototypes, once those have their task set.
    p.taskTemplate->ownAssignment.CopyValuesFrom(*p.assignmentTemplate);
    p.taskDefault->ownAssignment.CopyValuesFrom(*p.assignmentDefault);

    p.projectTemplate->startDate = 0;
    p.projectDefault->startDate = 0;

    p.linkTemplate->predecessor = p.taskTemplate;

    BuildFilterFieldDescriptor();

    // The file kind is created before the formula setup files are loaded.
    const FilesServices& files = GetFilesServices();
    files.createFormulaFileKind();
    files.loadSetupFiles(SetupFileBit::Formulas);
    return true;
}

void DestroyPrototypeRecords()
{
    ModelPrototypes& p = GetPrototypes();
    const FilesServices& files = GetFilesServices();
    // Tested before the records are deleted, while the pointer still tells whether they were
    // built.
    if (p.taskTemplate)
        files.destroyFormulaFileKind();
    DestroyFilterFieldDescriptor();
    delete p.projectFormulas;
    delete p.taskFormulas;
    delete p.resourceFormulas;
    delete p.assignmentFormulas;
    delete p.taskTemplate;
    delete p.projectTemplate;
    delete p.assignmentTemplate;
    delete p.linkDefault;
    delete p.taskDefault;
    delete p.projectDefault;
    delete p.assignmentDefault;
    delete p.linkTemplate;
    p = ModelPrototypes{};
}
