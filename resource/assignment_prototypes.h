// The assignment kind's two prototype records: the template (on which texts are parsed, on
// the task template prototype) and the default (whose values fields are reset to, on the task
// default prototype), each on the resource prototype of its pair. Built at start-up after the
// model's prototype records and the resource prototypes, destroyed before them.
#pragma once

class Assignment;

struct AssignmentPrototypes {
    Assignment* templateRecord = nullptr;
    Assignment* defaultRecord = nullptr;
};

const AssignmentPrototypes& GetAssignmentPrototypes();
// False when memory ran out (what was built is destroyed again). The model's prototype
// records then name the default one as the record a task without resources relates to.
bool CreateAssignmentPrototypes();
void DestroyAssignmentPrototypes();
