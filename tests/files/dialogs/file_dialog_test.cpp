// The Open/Save dialog end to end on real files: a new project saved through it and opened
// again, the overwrite question of Save As, the extension rule, and the resource table saved
// before a new project when it never was.
#include "file_dialog_world.h"

#include "calendar/calendar.h"
#include "core/drive_helpers.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "files/dialogs/file_dialog.h"
#include "files/file_kinds.h"
#include "files/project_file.h"
#include "files/table_file.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "platform/kernel/dos_drives.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"

#include <filesystem>

namespace {

using namespace filedialogtest;
namespace ids = file_dialog_ids;

class FileDialogTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        calendar_ = std::make_unique<Calendar>("Default");
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        RegisterResourceServices();
        RegisterFilesServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        undo = std::make_unique<UndoManager>(levels_, unlimited_);
        OpenProjects() = &list;
        ResourceTable::SetGlobal(&table);
        RegisterSetupFileFlags(&flags);
        CreateFileKinds();
        folder = "C:" + temp.Path().string();
        for (char& c : folder)
            if (c == '/')
                c = '\\';
        ASSERT_TRUE(ChangeDirectory(String("C:"), String(folder.c_str())));
    }
    void TearDown() override
    {
        DestroyFileKinds();
        RegisterSetupFileFlags(nullptr);
        undo.reset();
        while (Project* p = list.first) {
            list.UnlinkWithoutUndo(p);
            p->file.Close();
            p->DeleteAllTasks();
            delete p;
        }
        table.file.Close();
        OpenProjects() = nullptr;
        ResourceTable::SetGlobal(nullptr);
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        GetModelServices() = ModelServices{};
        win::ResetDrives();
        FileDialogsTest::TearDown();
    }
    Project* NewProject(const char* name)
    {
        Project* p = new Project();
        p->projectName = name;
        list.Add(p);
        list.active = p;
        p->SetSaved(false);
        return p;
    }
    static void TypeName(const std::string& text)
    {
        ClickControl(ids::NameEdit);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    void RunDialog(UserScript& script, bool save, int16_t type)
    {
        Run(script, [&] {
            RunFileDialog(frame.get(), nullptr, save, type);
            return 0;
        });
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(temp.Path() / name); }

    std::unique_ptr<UndoManager> undo;
    ProjectList list;
    ResourceTable table;
    std::string folder;

private:
    std::unique_ptr<Calendar> calendar_;
    int32_t levels_ = 0;
    uint8_t unlimited_ = 0;
};

TEST_F(FileDialogTest, ANewProjectIsSavedThroughTheDialogAndOpenedAgain)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* bridge = NewProject("Bridge");
    UserScript save;
    save.Then([&] {
            EXPECT_EQ(TextOf(ids::NameEdit), "*.kwp") << "a project without a file shows the pattern";
            EXPECT_EQ(TextOf(2), "&Done");
            TypeName("BRIDGE");
        })
        .Then([&] {
            EXPECT_EQ(TextOf(1), "&Save As");
            SaveScreen("file_dialog_save.png");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("BRIDGE.KWP"));
            EXPECT_EQ(TextOf(1), "&Save") << "the name is now the project's file";
            ClickControl(2);
        });
    RunDialog(save, true, 0);
    EXPECT_STREQ(bridge->FileName(), (folder + "\\BRIDGE.KWP").c_str());
    EXPECT_TRUE(bridge->IsSaved());

    bridge->file.Close();
    UserScript open;
    open.Then([&] {
        EXPECT_EQ(TextOf(2), "&Cancel");
        TypeName("bridge.kwp");
        ClickControl(1);
    });
    RunDialog(open, false, 0);
    ASSERT_EQ(list.Count(), 2) << "the dialog closed after the open";
    EXPECT_STREQ(list.active->projectName.Text(), "Bridge");
    EXPECT_NE(list.active, bridge);
}

TEST_F(FileDialogTest, ANameWithTheWrongExtensionIsRefusedWhenOpeningAndCorrectedWhenSaving)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    NewProject("Bridge");
    UserScript open;
    open.Then([&] {
            TypeName("plan.txt");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_EQ(boxes, (std::vector<std::string>{
                                 "File name has improper extension.  The proper extension for this file type is "
                                 "\".KWP\"."}));
            ClickControl(2);
        });
    RunDialog(open, false, 0);
    boxes.clear();
    UserScript save;
    save.Then([&] {
            TypeName("plan.txt");
            ClickControl(1);
        })
        .Then([&] { ClickControl(2); });
    RunDialog(save, true, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"File name has improper extension.  Would you like me to save the file "
                                               "as \"plan.KWP\"."}));
    EXPECT_TRUE(Exists("plan.KWP"));
}

TEST_F(FileDialogTest, ANewProjectWhoseTableWasNeverSavedSendsTheUserToTheTableFirst)
{
    NewProject("Bridge");
    table.SetSaved(false);
    UserScript script;
    script
        .Then([&] {
            TypeName("BRIDGE.KWP");
            ClickControl(1);
        })
        .Then([&] {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind("Your resource table has never been saved to disk.", 0), 0u);
            EXPECT_EQ(TextOf(ids::NameEdit), "BRIDGE.KWT") << "the table is proposed the project's name";
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("BRIDGE.KWT"));
            EXPECT_FALSE(Exists("BRIDGE.KWP"));
            EXPECT_EQ(TextOf(ids::NameEdit), "BRIDGE.KWP") << "back to the project, proposing its name";
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("BRIDGE.KWP"));
            ClickControl(2);
        });
    RunDialog(script, true, 0);
    EXPECT_STREQ(table.FileName().Text(), (folder + "\\BRIDGE.KWT").c_str());
}

}  // namespace
