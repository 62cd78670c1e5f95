// An open project with resources and the file layer registered; the password and merge
// prompts are answered by a script the test sets.
#pragma once

#include "files/file_framing.h"
#include "files/group_records.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "files/services/files_services.h"
#include "files/table_file.h"
#include "model/link.h"
#include "platform/kernel/dos_files.h"
#include "resource/assign/assign_fixture.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace filestest {

// What the prompts answer, in turn; an empty script cancels.
struct PromptScript {
    std::deque<std::string> passwords;  // "\x18" cancels
    std::deque<int16_t> merges;
    int passwordAsked = 0;
    int mergeAsked = 0;
};

inline PromptScript*& Script()
{
    static PromptScript* script = nullptr;
    return script;
}

class FilesFixture : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        assigntest::AssignFixture::SetUp();
        ann->resId = "ANN";
        bob->resId = "BOB";
        RegisterFilesServices();
        Script() = &script_;
        openFilesAtStart_ = win::DosOpenFileCount();
        FilesServices& files = GetFilesServices();
        files.askPassword = [](const char*, char* text, int16_t size) {
            PromptScript& s = *Script();
            ++s.passwordAsked;
            if (s.passwords.empty() || s.passwords.front() == "\x18")
                return false;
            std::strncpy(text, s.passwords.front().c_str(), std::size_t(size - 1));
            s.passwords.pop_front();
            return true;
        };
        files.askMergeOrReplace = [](const char*, bool, int16_t) {
            PromptScript& s = *Script();
            ++s.mergeAsked;
            if (s.merges.empty())
                return MergeAnswer::Cancel;
            const int16_t answer = s.merges.front();
            s.merges.pop_front();
            return answer;
        };
    }

    void TearDown() override
    {
        win::ClearDosFaults();
        for (Project* p : loaded_) {
            p->file.Close();
            DiscardProjectContents(*p);
            delete p;
        }
        project_->file.Close();
        table.file.Close();
        EXPECT_EQ(win::DosOpenFileCount(), openFilesAtStart_) << "every file opened was closed again";
        FreeGroupLists(*project_);
        GetFilesServices() = FilesServices{};
        Script() = nullptr;
        assigntest::AssignFixture::TearDown();
    }

    // A project to load into, freed by the fixture.
    Project& NewProject()
    {
        loaded_.push_back(new Project());
        return *loaded_.back();
    }

    // The open projects other than the fixture's own leave the list and are freed with the
    // projects loaded (for tests that open several).
    void TakeOtherOpenProjects()
    {
        ProjectList* list = OpenProjects();
        for (Project* p = list->first; p;) {
            Project* next = p->next;
            if (p != project_) {
                list->UnlinkWithoutUndo(p);
                loaded_.push_back(p);
            }
            p = next;
        }
        list->active = project_;
    }

    std::string Path(const std::string& name) const { return temp_ / name; }
    std::string Contents(const std::string& name) const { return temp_.Read(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(temp_.Path() / name); }

    PromptScript script_;
    std::vector<Project*> loaded_;
    int openFilesAtStart_ = 0;
};

}  // namespace filestest
