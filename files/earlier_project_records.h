// The records of project files of the earlier releases (versions 32, 33, 36 and 40): their
// fixed layouts turned into the current project, tasks, links, assignments, notes, WBS
// outline and group records. Task references are kept until the whole file is read and then
// resolved and checked, so that a damaged file changes nothing outside the project.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <memory>

class Project;
class RecordReader;
class Task;

// Whether an earlier project file of this version can be read.
bool IsEarlierProjectVersion(int16_t version);

class EarlierProjectRecords {
public:
    EarlierProjectRecords(int16_t version, Project& project);
    ~EarlierProjectRecords();
    EarlierProjectRecords(const EarlierProjectRecords&) = delete;
    EarlierProjectRecords& operator=(const EarlierProjectRecords&) = delete;

    // Each 0, or 501 for a short block or a value that cannot be right; the assignment reader
    // also 2 or 503 for a resource it could not find or make.
    Result ReadProject(RecordReader& reader);
    // The task read is appended to the project's orders and becomes current.
    Result ReadTask(RecordReader& reader, Task*& task);
    Result ReadLink(RecordReader& reader, Task& successor);
    Result ReadAssignment(RecordReader& reader, Task& task);
    Result ReadNoteLine(RecordReader& reader, Task& task);
    Result ReadWbs(RecordReader& reader);
    Result ReadMember(RecordReader& reader);
    Result ReadOrigin(RecordReader& reader);

    // After the end record: the links are made, the WBS outline built from the recorded
    // positions, the sheet order sorted by the project's keys. 0, 2 or 501.
    Result Resolve();
    // After a successful load: the project is scheduled and the recorded progress applied.
    void ApplyProgress();

private:
    struct State;
    std::unique_ptr<State> state_;
};
