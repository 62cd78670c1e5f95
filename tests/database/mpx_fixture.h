// The world of the MPX import tests: the files world (calendar library, resource table, open
// projects) with the resource and assignment prototypes, MPX files written to a temporary
// directory, and the message boxes the import shows captured as texts. Each test's projects,
// resources and calendars are taken away again afterwards.
#pragma once

#include "calendar/calendar_library.h"
#include "database/mpx_import.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource_table.h"
#include "support/project_tasks.h"
#include "support/temp_dir.h"
#include "database_world.h"
#include "support/task_assignments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mpxtest {

inline std::vector<std::string>*& CapturedMessages()
{
    static std::vector<std::string>* messages = nullptr;
    return messages;
}

class MpxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureImexWorld();
        CapturedMessages() = &messages_;
        win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT) {
            if (CapturedMessages())
                CapturedMessages()->push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        projectsBefore_ = Projects().Count();
    }

    void TearDown() override
    {
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDNO); });
        CapturedMessages() = nullptr;
        ProjectList& list = Projects();
        while (list.Count() > projectsBefore_) {
            Project* p = list.At(list.Count() - 1);
            list.UnlinkWithoutUndo(p);
            FreeProject(p);
        }
        for (Project* p : own_)
            FreeProject(p);
        ResourceTable& table = Table();
        while (Resource* r = table.FirstInList())
            table.Remove(r);
        table.SetSaved(true);
        testsupport::FilesWorld::Get().PutBackCalendars();
    }

    static void FreeProject(Project* p)
    {
        testsupport::FreeTaskAssignments(*p);
        testsupport::FreeSheetTasks(*p);
        delete p;
    }

    static ProjectList& Projects() { return testsupport::FilesWorld::Get().Projects(); }
    static ResourceTable& Table() { return testsupport::FilesWorld::Get().Table(); }

    // Writes the lines as an MPX file, each ended by CR LF.
    std::string WriteFile(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string contents;
        for (const std::string& line : lines)
            contents += line + "\r\n";
        return dir_.Write(name, contents);
    }

    // Imports the file; the new project (null when none was made).
    Project* Import(const std::string& path)
    {
        MpxImporter importer;
        importer.Import(path.c_str());
        state_ = importer.State();
        return importer.ImportedProject();
    }

    static std::vector<Task*> SheetTasks(const Project& p)
    {
        std::vector<Task*> tasks;
        for (Task* t = p.firstSheet; t; t = t->nextInSheet)
            tasks.push_back(t);
        return tasks;
    }
    static std::vector<std::string> TaskNames(const Project& p)
    {
        std::vector<std::string> names;
        for (Task* t = p.firstSheet; t; t = t->nextInSheet)
            names.push_back(t->taskName.Text());
        return names;
    }
    // The task's predecessors as "number:type" in list order (0 FS, 1 SS, 2 FF).
    static std::vector<std::string> Predecessors(const Task& task)
    {
        std::vector<std::string> links;
        for (Link* l = task.FirstPredecessor(); l; l = l->NextLink())
            links.push_back(std::to_string(l->predecessor->taskNumber) + ":" + std::to_string(l->type));
        return links;
    }
    static Link* LinkFrom(const Task& task, int16_t number)
    {
        for (Link* l = task.FirstPredecessor(); l; l = l->NextLink())
            if (l->predecessor->taskNumber == number)
                return l;
        return nullptr;
    }
    // A field of a record as the sheets show it.
    static std::string Shown(DataRecord& record, int16_t field)
    {
        char text[kFieldTextBuffer] = {};
        record.FieldText(field, text, 0);
        return text;
    }
    static std::vector<std::string> ResourceNames()
    {
        std::vector<std::string> names;
        for (Resource* r = Table().FirstInList(); r; r = r->NextInList())
            names.push_back(r->name.Text());
        return names;
    }

    testsupport::TempDir dir_;
    std::vector<std::string> messages_;
    std::vector<Project*> own_;
    int32_t projectsBefore_ = 0;
    int16_t state_ = 0;
};

// The lines of a standard calendar: Monday to Friday 08:00-12:00 and 13:00-17:00.
inline std::vector<std::string> StandardCalendarLines()
{
    std::vector<std::string> lines = {"20,Standard,0,1,1,1,1,1,0"};
    for (int day = 2; day <= 6; ++day)
        lines.push_back("25," + std::to_string(day) + ",08:00,12:00,13:00,17:00");
    return lines;
}

}  // namespace mpxtest
