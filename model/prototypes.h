// The application-wide objects the record base relies on: two prototype records of each kind
// (the template, on which the kind's field table is built and reference texts are parsed,
// and the default, whose values fields are reset to), the four formula tables and the shared
// filter-field descriptor. They live from CreatePrototypeRecords to DestroyPrototypeRecords.
#pragma once

#include "model/formula_descriptor.h"

class DataRecord;
class Link;
class OwnAssignment;
class Project;
class Task;

struct ModelPrototypes {
    Task* taskTemplate = nullptr;
    Task* taskDefault = nullptr;
    Project* projectTemplate = nullptr;
    Project* projectDefault = nullptr;
    Link* linkTemplate = nullptr;
    Link* linkDefault = nullptr;
    // The values of the task prototypes' own assignments (their own kind).
    OwnAssignment* assignmentTemplate = nullptr;
    OwnAssignment* assignmentDefault = nullptr;
    // The assignment kind's own prototype pair, which the resource layer builds on the task
    // prototypes; null until it has.
    DataRecord* assignmentRecordTemplate = nullptr;
    DataRecord* assignmentRecordDefault = nullptr;

    FormulaTable* projectFormulas = nullptr;
    FormulaTable* taskFormulas = nullptr;
    FormulaTable* resourceFormulas = nullptr;
    FormulaTable* assignmentFormulas = nullptr;
};

ModelPrototypes& GetPrototypes();

// Builds everything above once, at start-up, after the calendar library exists. False when
// memory ran out (what was built is destroyed again).
bool CreatePrototypeRecords();
void DestroyPrototypeRecords();
void ResetFormulaTables();
void ResetFormulaTable(FormulaTable& table);
