// One project between the program and a repository: the output of an open project, with the
// calendar library and the resource table, into the repository's seven tables, and the input of
// a project of the repository into the program, as a new open project or merged into the open
// project of the same key. The column lists are the session's (read from the repository or
// built for it), the key-field table set from them.
#pragma once

#include "database/imex_session.h"
#include "database/odbc_session.h"

#include <cstdint>
#include <functional>
#include <string>

class Project;

// What a transfer shows while it runs: the table code (imex_tables::None when done), and the
// key texts of the task and of the resource being written or read (empty when none).
using TransferStatus = std::function<void(int16_t tableCode, const std::string& task, const std::string& resource)>;

// The status line of a transfer: "TASK TABLE: Task Design Resource Ann"; empty for no table.
std::string TransferStatusText(int16_t tableCode, const std::string& task, const std::string& resource);

enum class TransferOutcome : int16_t {
    Done,      // written or read whole
    Declined,  // the user kept what was there
    NotFound,  // no open project has the id (reported)
    Failed,    // reported, and everything written rolled back
};

// The open project whose "Proj ID" is the id, ignoring case; null when none is.
Project* FindOpenProjectById(const std::string& projectId);

struct ProjectTransfer {
    OdbcSession& session;
    ImexSession& lists;
    std::string repository;
    TransferStatus status;
};

// Writes the open project of the id. When the repository holds it already (inRepository), the
// user is asked whether to overwrite; the old rows are deleted and the new ones written in one
// transaction, so that a failure leaves the old project as it was.
TransferOutcome OutputProjectToDatabase(ProjectTransfer& transfer, const std::string& projectId, bool inRepository);

// Reads the project of the id. created tells whether a new open project was made for it.
TransferOutcome InputProjectFromDatabase(ProjectTransfer& transfer, const std::string& projectId, bool& created);
