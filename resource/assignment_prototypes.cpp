/*
 * Holds one shared pair of assignment records, built on the model's task prototypes and linked to
 * the resource prototypes. Creation also publishes them in the model's prototype set, and
 * destruction withdraws them there before deleting them. The two Assignment overrides read the
 * same pair, so they return null before creation and after destruction.
 */
#include "resource/assignment_prototypes.h"

#include "model/prototypes.h"
#include "resource/assignment.h"
#include "resource/resource.h"

namespace {

AssignmentPrototypes prototypes;

}  // namespace

const AssignmentPrototypes& GetAssignmentPrototypes() { return prototypes; }

bool CreateAssignmentPrototypes()
{
    // A second call keeps the existing pair.
    if (prototypes.templateRecord)
        return true;
    ModelPrototypes& model = GetPrototypes();
    const ResourcePrototypes& resources = GetResourcePrototypes();
    prototypes.templateRecord = new Assignment(model.taskTemplate);
    prototypes.defaultRecord = new Assignment(model.taskDefault);
    if (!prototypes.templateRecord || !prototypes.defaultRecord) {
        DestroyAssignmentPrototypes();
        return false;
    }
    prototypes.templateRecord->resource = resources.templateRecord;
    prototypes.defaultRecord->resource = resources.defaultRecord;
    model.assignmentRecordTemplate = prototypes.templateRecord;
    model.assignmentRecordDefault = prototypes.defaultRecord;
    return true;
}

void DestroyAssignmentPrototypes()
{
    ModelPrototypes& model = GetPrototypes();
    // Cleared only while the model still names this record.
    if (model.assignmentRecordTemplate == prototypes.templateRecord)
        model.assignmentRecordTemplate = nullptr;
    if (model.assignmentRecordDefault == prototypes.defaultRecord)
        model.assignmentRecordDefault = nullptr;
    delete prototypes.templateRecord;
    delete prototypes.defaultRecord;
    // Null pointers let a later creation build the pair anew.
    prototypes = AssignmentPrototypes{};
}

DataRecord* Assignment::TemplatePrototype() const { return prototypes.templateRecord; }

DataRecord* Assignment::DefaultPrototype() const { return prototypes.defaultRecord; }
