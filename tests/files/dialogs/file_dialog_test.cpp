// The Open/Save dialog end to end on real files: a new project saved through it and opened
// again, the overwrite question of Save As, the extension rule, and the resource table saved
// before a new project when it never was.
#include "file_dialog_world.h"

#include "calendar/calendar.h"
#include "core/drive_helpers.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "files/dialogs/clear_dialog.h"
#include "files/dialogs/file_dialog.h"
#include "files/dialogs/password_dialogs.h"
#include "files/file_kinds.h"
#include "files/file_password.h"
#include "files/group_records.h"
#include "files/project_file.h"
#include "files/services/files_services.h"
#include "files/table_file.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "platform/kernel/dos_drives.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "support/other_process.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace filedialogtest;
namespace ids = file_dialog_ids;

// Files are named in two ways here: the dialog and the save functions take DOS paths built from
// folder, while Exists and Contents read the same directory through its host path. Tests drive the
// dialog with UserScript steps and look at the effect of typing or a click in a later step, once
// that input has been handled.
class FileDialogTest : public ProjectDialogsTest {
protected:
    void SetUp() override
    {
        ProjectDialogsTest::SetUp();
        // The flags belong to the base fixture, so its SetUp has to come first. TearDown withdraws
        // the pointer again before the base is taken down.
        RegisterSetupFileFlags(&flags);
        CreateFileKinds();
        folder = "C:" + temp.Path().string();
        for (char& c : folder)
            if (c == '/')
                c = '\\';
        // Names typed without a path, such as "BRIDGE", are resolved against the current
        // directory; this makes them land in the temporary folder.
        ASSERT_TRUE(ChangeDirectory(String("C:"), String(folder.c_str())));
    }
    void TearDown() override
    {
        DestroyFileKinds();
        RegisterSetupFileFlags(nullptr);
        win::ResetDrives();
        ProjectDialogsTest::TearDown();
    }
    // The project created last is the active one, and the dialog opens with the active project's
    // row selected. Tests with two projects therefore start with row 1 chosen. The project has no
    // file yet and counts as changed.
    Project* NewProject(const char* name)
    {
        Project* p = new Project();
        p->projectName = name;
        list.Add(p);
        list.active = p;
        p->SetSaved(false);
        return p;
    }
    // Home followed by Shift+End selects the whole text, so the typed name replaces what the
    // dialog proposed. Without that, "BRIDGE" would be inserted into "*.kwp".
    static void TypeName(const std::string& text)
    {
        ClickControl(ids::NameEdit);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    // The type chooses the kind of file the dialog starts with. The tests use 0 for projects, 1
    // for resource tables, 3 for user preferences and 15 for the separated members of a group.
    void RunDialog(UserScript& script, bool save, int16_t type)
    {
        Run(script, [&] {
            RunFileDialog(frame.get(), nullptr, save, type);
            return 0;
        });
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(temp.Path() / name); }
    // Read in binary mode, so that comparing two results compares the bytes of the file.
    std::string Contents(const std::string& name) const
    {
        std::ifstream in(temp.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A project file in the test's folder, written by a project that is not kept open.
    void WriteProjectFile(const std::string& name, const char* projectName)
    {
        Project p;
        p.projectName = projectName;
        ASSERT_EQ(SaveProjectFile((folder + "\\" + name).c_str(), p, table, true), 0);
        p.file.Close();
        p.DeleteAllTasks();
    }
    // A click on a row of a list of the dialog, with a key held when one is given.
    static void ClickRow(uint16_t id, int16_t row, uint16_t modifier = 0, bool twice = false)
    {
        const win::HWND list = win::GetDlgItem(Dialog(), int16_t(id));
        win::RECT r;
        win::LParamPointer at(&r);
        win::SendMessage(list, win::LB_GETITEMRECT, win::WPARAM(row), at.Value());
        win::POINT p{int16_t(r.left + 5), int16_t((r.top + r.bottom) / 2)};
        win::ClientToScreen(list, &p);
        // Moving the clock on separates this click from the one before, so that two single clicks
        // in a row are not taken for a double click.
        win::clock::AdvanceFakeClock(1000);
        if (modifier)
            inject::KeyDown(modifier);
        if (twice)
            inject::DoubleClick(p.x, p.y);
        else
            inject::Click(p.x, p.y);
        // The key is released after the click so that it is held while the button goes down, and
        // is not left pressed for later steps.
        if (modifier)
            inject::KeyUp(modifier);
    }
    // The user adds the first row of two open projects to the selected second one, then
    // presses Options.
    static UserScript& SelectBothProjectsThenOptions(UserScript& script)
    {
        return script.Then([] { ClickRow(ids::OpenedSaveList, 0, win::VK_CONTROL); }).Then([] {
            ASSERT_EQ(SelectedRowsOf(ids::OpenedSaveList).size(), 2u);
            ClickControl(ids::OptionsButton);
        });
    }
    // The texts come back raw, with the tabs that separate the columns, as in "\tOne\tUnsaved".
    // The buffer limits a row to 299 characters and its terminator.
    static std::vector<std::string> Rows(uint16_t id)
    {
        const win::HWND list = win::GetDlgItem(Dialog(), int16_t(id));
        std::vector<std::string> rows;
        const win::LRESULT count = win::SendMessage(list, win::LB_GETCOUNT, 0, 0);
        for (win::LRESULT i = 0; i < count; ++i) {
            char text[300] = {};
            win::LParamPointer p(text);
            win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), p.Value());
            rows.push_back(text);
        }
        return rows;
    }
    static std::vector<int16_t> SelectedRowsOf(uint16_t id)
    {
        // Room for 32 selected rows, cut down to the number the list reports. A negative result,
        // the error answer of a list box, becomes an empty vector.
        std::vector<int16_t> rows(32, -1);
        win::LParamPointer p(rows.data());
        const win::LRESULT n = win::SendMessage(win::GetDlgItem(Dialog(), int16_t(id)), win::LB_GETSELITEMS,
                                                win::WPARAM(rows.size()), p.Value());
        rows.resize(n < 0 ? 0 : std::size_t(n));
        return rows;
    }
    bool BoxStartsWith(const std::string& start) const
    {
        for (const std::string& box : boxes)
            if (box.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::string folder;
};

TEST_F(FileDialogTest, ANewProjectIsSavedThroughTheDialogAndOpenedAgain)
{
    // The table gets a file first. With a table that was never saved, the dialog would turn to the
    // table before it saves the project, which a later test covers.
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* bridge = NewProject("Bridge");
    UserScript save;
    save.Then([&] {
            EXPECT_EQ(TextOf(ids::NameEdit), "*.kwp") << "a project without a file shows the pattern";
            EXPECT_EQ(TextOf(2), "&Done");
            // No extension is typed; the file that appears is BRIDGE.KWP, so the dialog adds the
            // one of the file type.
            TypeName("BRIDGE");
        })
        .Then([&] {
            EXPECT_EQ(TextOf(1), "&Save As");
            SaveScreen("file_dialog_save.png");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("BRIDGE.KWP"));
            // The caption compares the name in the edit with the project's own file: "Save As"
            // while they differ, "Save" once the typed name has become that file.
            EXPECT_EQ(TextOf(1), "&Save") << "the name is now the project's file";
            ClickControl(2);
        });
    RunDialog(save, true, 0);
    EXPECT_STREQ(bridge->FileName(), (folder + "\\BRIDGE.KWP").c_str());
    EXPECT_TRUE(bridge->IsSaved());

    // The first Project object stays in the list with its file closed. Opening the file again
    // therefore gives a second object, which is why the count below is 2 and the active project is
    // not the first one.
    bridge->file.Close();
    UserScript open;
    open.Then([&] {
        EXPECT_EQ(TextOf(2), "&Cancel");
        // Typed in lower case although the file on disk is BRIDGE.KWP: the lookup must not depend
        // on case.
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
            // A refused name leaves the dialog open, so it takes a second button press to end it.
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
    // The box hook of the base fixture records the question and lets it through, so the file is
    // written. The stem keeps the case it was typed in and the extension is replaced: "plan.txt"
    // becomes "plan.KWP".
    EXPECT_EQ(boxes, (std::vector<std::string>{"File name has improper extension.  Would you like me to save the file "
                                               "as \"plan.KWP\"."}));
    EXPECT_TRUE(Exists("plan.KWP"));
}

TEST_F(FileDialogTest, ANewProjectWhoseTableWasNeverSavedSendsTheUserToTheTableFirst)
{
    NewProject("Bridge");
    // Both conditions matter here: the table is changed and, unlike in the other tests, it has no
    // file.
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
            // One press of the button has switched the dialog to tables and turned "BRIDGE.KWP"
            // into "BRIDGE.KWT". The user's next press saves the table under that name.
            EXPECT_EQ(TextOf(ids::NameEdit), "BRIDGE.KWT") << "the table is proposed the project's name";
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("BRIDGE.KWT"));
            // The project is not written along with the table. The dialog comes back with its name
            // filled in, and a third press is needed to save it.
            EXPECT_FALSE(Exists("BRIDGE.KWP"));
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].rfind("This is the first time you have saved this resource table.", 0), 0u);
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

TEST_F(FileDialogTest, SeveralProjectsPickedInTheListOpenTogether)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    WriteProjectFile("ALPHA.KWP", "Alpha");
    WriteProjectFile("BETA.KWP", "Beta");
    WriteProjectFile("GAMMA.KWP", "Gamma");
    UserScript open;
    open.Then([&] {
            // An ASSERT, because the clicks below go by row number and would hit other files if
            // the list differed.
            ASSERT_EQ(Rows(ids::OpenFileList), (std::vector<std::string>{"ALPHA.KWP", "BETA.KWP", "GAMMA.KWP"}));
            ClickRow(ids::OpenFileList, 0);
            ClickRow(ids::OpenFileList, 2, win::VK_CONTROL);
        })
        .Then([&] {
            // BETA.KWP lies between the two picked rows and must stay out, since a Ctrl click adds
            // a single row and not a range. The edit still shows the first picked name while the
            // button opens both files.
            EXPECT_EQ(SelectedRowsOf(ids::OpenFileList), (std::vector<int16_t>{0, 2}));
            EXPECT_EQ(TextOf(ids::NameEdit), "ALPHA.KWP");
            ClickControl(1);
        });
    RunDialog(open, false, 0);
    ASSERT_EQ(list.Count(), 2);
    // The projects are added in the order of their rows.
    EXPECT_STREQ(list.first->projectName.Text(), "Alpha");
    EXPECT_STREQ(list.first->next->projectName.Text(), "Gamma");
}

TEST_F(FileDialogTest, WithSeveralProjectsSelectedOkSavesEachUnderItsName)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* a = NewProject("Alpha");
    ASSERT_EQ(SaveProjectFile((folder + "\\ALPHA.KWP").c_str(), *a, table, true), 0);
    Project* b = NewProject("Beta");
    ASSERT_EQ(SaveProjectFile((folder + "\\BETA.KWP").c_str(), *b, table, true), 0);
    // The files already contain "Alpha" and "Beta" from the saves above. The new names can get
    // into them through the dialog alone, so finding them at the end proves that both were written
    // again.
    a->projectName = "Alpha 2";
    a->SetSaved(false);
    b->projectName = "Beta 2";
    b->SetSaved(false);
    UserScript save;
    save.Then([&] {
            EXPECT_EQ(SelectedRowsOf(ids::OpenedSaveList), (std::vector<int16_t>{1})) << "the active project";
            // This name would apply if one project were saved. It is typed so that the test can
            // show it being dropped once a second row is selected.
            TypeName("OTHER.KWP");
        })
        .Then([&] {
            EXPECT_EQ(TextOf(1), "&Save As");
            ClickRow(ids::OpenedSaveList, 0, win::VK_CONTROL);
        })
        .Then([&] {
            EXPECT_EQ(SelectedRowsOf(ids::OpenedSaveList), (std::vector<int16_t>{0, 1}));
            EXPECT_EQ(TextOf(1), "&Save") << "several files are saved under their own names";
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_FALSE(Exists("OTHER.KWP"));
            // The state is the last column of a row, so a project that was skipped would still
            // read "Unsaved" here.
            for (const std::string& row : Rows(ids::OpenedSaveList))
                EXPECT_NE(row.find("\tSaved"), std::string::npos) << row;
            ClickControl(2);
        });
    RunDialog(save, true, 0);
    EXPECT_TRUE(a->IsSaved());
    EXPECT_TRUE(b->IsSaved());
    EXPECT_NE(Contents("ALPHA.KWP").find("Alpha 2"), std::string::npos);
    EXPECT_NE(Contents("BETA.KWP").find("Beta 2"), std::string::npos);
}

TEST_F(FileDialogTest, ClearClosesProjectsAfterTheQuestionAndTheLastOneLeadsToTables)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* saved = NewProject("Saved");
    ASSERT_EQ(SaveProjectFile((folder + "\\SAVED.KWP").c_str(), *saved, table, true), 0);
    Project* changed = NewProject("Changed");
    ASSERT_EQ(SaveProjectFile((folder + "\\CHANGED.KWP").c_str(), *changed, table, true), 0);
    // Saving has marked the project as saved, so it is changed again to get the question with Save
    // and Discard. It was created last, is therefore active, and has row 1.
    changed->SetSaved(false);
    namespace clear = clear_dialog_ids;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(SelectedRowsOf(ids::OpenedSaveList), (std::vector<int16_t>{1}));
            ClickControl(ids::ClearButton);
        })
        .Then([&] {
            // The question is a second dialog on top of this one. The step runs while it is open,
            // so Shown and ClickControl refer to its controls.
            EXPECT_TRUE(Shown(clear::SaveButton)) << "the changed project asks Save / Discard / Cancel";
            ClickControl(clear::DefaultCancelButton);
        })
        .Then([&] {
            EXPECT_EQ(list.Count(), 2) << "Cancel clears nothing";
            ClickControl(ids::ClearButton);
        })
        .Then([&] { ClickControl(clear::DiscardButton); })
        .Then([&] {
            // Discard closes the project without writing it. The one left becomes active and its
            // row is selected, so the next Clear applies to it without a click in the list.
            ASSERT_EQ(list.Count(), 1);
            EXPECT_EQ(list.active, saved);
            ASSERT_EQ(Rows(ids::OpenedSaveList).size(), 1u);
            EXPECT_EQ(SelectedRowsOf(ids::OpenedSaveList), (std::vector<int16_t>{0}));
            ClickControl(ids::ClearButton);
        })
        .Then([&] {
            EXPECT_FALSE(Shown(clear::SaveButton)) << "a saved project is only confirmed";
            ClickControl(clear::ClearButton);
        })
        .Then([&] {
            EXPECT_EQ(list.Count(), 0);
            EXPECT_EQ(TextOf(ids::FileType), "Table (*.KWT)") << "with no project left the dialog shows tables";
            // The table saved at the start is still open, so its name is offered once the dialog
            // has changed to tables.
            EXPECT_EQ(TextOf(ids::NameEdit), "CREW.KWT");
            ClickControl(2);
        });
    RunDialog(script, true, 0);
    // Clear closes a project but leaves its file on disk.
    EXPECT_TRUE(Exists("SAVED.KWP"));
}

TEST_F(FileDialogTest, APickedFileOffersItsNameAndADoubleClickSavesUnderIt)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    WriteProjectFile("ALPHA.KWP", "Alpha");
    WriteProjectFile("BETA.KWP", "Beta");
    Project* p = NewProject("Gamma");
    UserScript script;
    // Row 1 is BETA.KWP, as the names are listed in alphabetical order.
    script.Then([&] { ClickRow(ids::SaveFileList, 1); })
        .Then([&] {
            EXPECT_EQ(TextOf(ids::NameEdit), "BETA.KWP");
            EXPECT_EQ(win::SendMessage(win::GetDlgItem(Dialog(), ids::SaveFileList), win::LB_GETCURSEL, 0, 0), -1)
                << "saving, the list only offers names";
            EXPECT_EQ(TextOf(1), "&Save As");
            // A name that differs from the row clicked next. The double click must take the name
            // of its row, ALPHA.KWP, and not save under the typed one.
            TypeName("DELTA.KWP");
            ClickRow(ids::SaveFileList, 0, 0, true);
        })
        .Then([&] {
            EXPECT_STREQ(p->FileName(), (folder + "\\ALPHA.KWP").c_str());
            // The file was written with the project name "Alpha", so "Gamma" in it shows that it
            // has been overwritten.
            EXPECT_NE(Contents("ALPHA.KWP").find("Gamma"), std::string::npos);
            EXPECT_FALSE(Exists("DELTA.KWP"));
            ClickControl(2);
        });
    RunDialog(script, true, 0);

    // The row picked last is remembered from one dialog to the next.
    UserScript again;
    again.Then([&] {
        ClickRow(ids::SaveFileList, 1);
        ClickControl(2);
    });
    RunDialog(again, true, 0);
    EXPECT_STREQ(p->FileName(), (folder + "\\ALPHA.KWP").c_str()) << "a single click saves nothing";
}

TEST_F(FileDialogTest, TheStartupSettingsFileIsRefusedForUserPreferences)
{
    // The refusal has to hold whatever the case of the name, and when saving also for a name
    // without extension: "Kw6" would be completed to the same file.
    const struct {
        bool save;
        const char* typed;
    } cases[] = {{false, "KW6.INI"}, {false, "kw6.ini"}, {true, "KW6.INI"}, {true, "Kw6"}};
    // The file exists beforehand, so a refusal to open it cannot come from a missing file, and its
    // contents can be compared after the attempts.
    std::ofstream(temp.Path() / "KW6.INI") << "[Options]\n";
    const std::string before = Contents("KW6.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.typed);
        boxes.clear();
        UserScript script;
        script
            .Then([&] {
                TypeName(c.typed);
                ClickControl(1);
            })
            .Then([&] {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].rfind("The KW6.INI file is a special preference file", 0), 0u);
                // Refusing leaves the dialog open in both modes; this ends it so that the next
                // case starts with a new one.
                ClickControl(2);
            });
        RunDialog(script, c.save, 3);
        EXPECT_EQ(Contents("KW6.INI"), before);
    }
}

TEST_F(FileDialogTest, ATableSavedUnderANewNameTellsTheProjectsAndLeadsBackToThem)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* p = NewProject("Bridge");
    ASSERT_EQ(SaveProjectFile((folder + "\\BRIDGE.KWP").c_str(), *p, table, true), 0);
    // Checked beforehand so that the unsaved state found later can be put down to the renaming of
    // the table.
    ASSERT_TRUE(p->IsSaved());
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(TextOf(ids::NameEdit), "CREW.KWT");
            TypeName("CREW2.KWT");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_TRUE(Exists("CREW2.KWT"));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind("You are renaming your resource table.", 0), 0u);
            EXPECT_FALSE(p->IsSaved()) << "every project must be saved with the new table";
            // The dialog was started for tables and has moved on to projects by itself, with the
            // active project's name filled in, so that the user can save it next.
            EXPECT_EQ(TextOf(ids::FileType), "Project (*.KWP)");
            EXPECT_EQ(TextOf(ids::NameEdit), "BRIDGE.KWP");
            ClickControl(2);
        });
    // Type 1 starts the dialog with resource tables.
    RunDialog(script, true, 1);
    EXPECT_STREQ(table.FileName().Text(), (folder + "\\CREW2.KWT").c_str());
}

TEST_F(FileDialogTest, AFileThatCannotBeWrittenOpensReadOnlyAndIsNotSavedOver)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    WriteProjectFile("LOCKED.KWP", "Locked");
    const std::string before = Contents("LOCKED.KWP");
    // Taking away write permission leaves the file readable, so it can be opened but not saved in
    // place.
    ASSERT_EQ(::chmod((temp.Path() / "LOCKED.KWP").c_str(), 0444), 0);
    UserScript open;
    open.Then([&] {
        TypeName("LOCKED.KWP");
        ClickControl(1);
    });
    RunDialog(open, false, 0);
    // The project that wrote the file was not in the list, so the one found here was opened by the
    // dialog.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.active->file.IsReadOnly());
    EXPECT_TRUE(BoxStartsWith("The file \"" + folder + "\\LOCKED.KWP\" has been retrieved for Read-Only viewing."))
        << testing::PrintToString(boxes);

    boxes.clear();
    list.active->projectName = "Changed";
    list.active->SetSaved(false);
    UserScript save;
    save.Then([&] {
            // The edit holds the project's own name, so the button reads "Save" and pressing it
            // tries to write the protected file.
            EXPECT_EQ(TextOf(1), "&Save");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_EQ(boxes.size(), 1u) << "the refusal is told";
            // After the refusal the project still counts as changed and the dialog is still open,
            // so another name can be given right away.
            EXPECT_FALSE(list.active->IsSaved());
            TypeName("COPY.KWP");
            ClickControl(1);
        })
        .Then([&] { ClickControl(2); });
    RunDialog(save, true, 0);
    EXPECT_EQ(Contents("LOCKED.KWP"), before);
    EXPECT_NE(Contents("COPY.KWP").find("Changed"), std::string::npos) << "Save As under another name works";
}

TEST_F(FileDialogTest, AFileAnotherProcessHoldsOpensReadOnly)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    WriteProjectFile("HELD.KWP", "Held");
    {
        // Another user holds the file as the program does while it is open.
        testsupport::OtherProcess other([&] {
            auto* held = new Project();  // kept until the child ends
            // Set before loading, so that the load leaves the file open. The result of the
            // function tells the test whether the file is really held, and Holding passes that on.
            held->file.SetKeepOpen(true);
            return LoadProjectFile(0, (folder + "\\HELD.KWP").c_str(), *held, table) == 0 && held->file.HoldsOpenFile();
        });
        ASSERT_TRUE(other.Holding());
        UserScript open;
        open.Then([&] {
            TypeName("HELD.KWP");
            ClickControl(1);
        });
        RunDialog(open, false, 0);
    }
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.active->file.IsReadOnly());
    EXPECT_TRUE(BoxStartsWith("The file \"" + folder + "\\HELD.KWP\" has been retrieved for Read-Only viewing."))
        << testing::PrintToString(boxes);
}

TEST_F(FileDialogTest, ADamagedFileIsToldAndWhatIsOpenStays)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* p = NewProject("Bridge");
    // 300 equal bytes make a file that has the right extension but is no project, so the failure
    // comes from its contents and not from its name.
    std::ofstream(temp.Path() / "BROKEN.KWP", std::ios::binary) << std::string(300, '\x7f');
    UserScript open;
    open.Then([&] {
            TypeName("BROKEN.KWP");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
            EXPECT_EQ(TextOf(2), "&Cancel") << "the dialog stays open";
            ClickControl(2);
        });
    RunDialog(open, false, 0);
    // The failed load must leave no half-read project in the list and must not change which
    // project is active.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.active, p);
    EXPECT_STREQ(p->projectName.Text(), "Bridge");
}

TEST_F(FileDialogTest, OptionsSetsThePasswordsOfEverySelectedProjectAndCancelKeepsThem)
{
    namespace pw = password_dialog_ids;
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* a = NewProject("Alpha");
    Project* b = NewProject("Beta");
    a->readWritePassword = "one";
    b->readWritePassword = "two";
    a->readOnlyPassword = "view";
    b->readOnlyPassword = "view";
    // The order of the rows matters. The first two use the passwords set above and expect them
    // back unchanged, marked by null results; the third replaces them with shared ones.
    const struct {
        const char* what;
        bool same;
        uint16_t button;
        const char* readWrite;  // afterwards, both projects
        const char* readOnly;
    } cases[] = {
        {"differing, Cancel", false, win::IDCANCEL, nullptr, nullptr},
        {"differing, OK", false, win::IDOK, nullptr, nullptr},
        {"alike, OK", true, win::IDOK, "same", "view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.same) {
            a->readWritePassword = "same";
            b->readWritePassword = "same";
            a->readOnlyPassword = "view";
            b->readOnlyPassword = "view";
        }
        // Both start as saved, so an unsaved project afterwards is the work of the dialog. The
        // active project is set again because the helper needs the second row selected when the
        // dialog opens.
        a->SetSaved(true);
        b->SetSaved(true);
        list.active = b;
        UserScript script;
        SelectBothProjectsThenOptions(script)
            .Then([&] {
                EXPECT_EQ(TextOf(pw::ReadWriteField), c.same ? "same" : "") << "only a password they share";
                // The read-only passwords are "view" in both projects from the start, yet this
                // field stays empty as well while the read-write ones differ. Both fields are
                // filled once both pairs agree.
                EXPECT_EQ(TextOf(pw::ReadOnlyField), c.same ? "view" : "");
                ClickControl(c.button);
            })
            .Then([&] { ClickControl(2); });
        RunDialog(script, true, 0);
        for (Project* p : {a, b}) {
            if (!c.readWrite) {
                // Nothing typed: each project keeps its own passwords.
                EXPECT_STREQ(a->readWritePassword.Text(), "one");
                EXPECT_STREQ(b->readWritePassword.Text(), "two");
                EXPECT_STREQ(p->readOnlyPassword.Text(), "view");
                // OK marks the projects as changed even though nothing was typed and the passwords
                // stay the same; Cancel leaves them saved.
                EXPECT_EQ(p->IsSaved(), c.button == win::IDCANCEL) << "Cancel changes nothing";
            } else {
                EXPECT_STREQ(p->readWritePassword.Text(), c.readWrite);
                EXPECT_STREQ(p->readOnlyPassword.Text(), c.readOnly);
                EXPECT_FALSE(p->IsSaved());
            }
        }
    }
}

TEST_F(FileDialogTest, OptionsKeepsSharedHashedPasswordsAndStoresOnlyWhatIsTyped)
{
    namespace pw = password_dialog_ids;
    // Does for a field of the password dialog what TypeName does for the file name: it selects the
    // old text first so that typing replaces it.
    auto typeInto = [](uint16_t id, const std::string& text) {
        ClickControl(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    };
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* a = NewProject("Alpha");
    Project* b = NewProject("Beta");
    // One password on both, kept as files keep it: each under its own salt.
    for (Project* p : {a, b}) {
        ASSERT_TRUE(HashPassword("Harbour", p->readWritePassword));
        ASSERT_TRUE(HashPassword("Pier", p->readOnlyPassword));
        p->SetSaved(true);
    }
    // The stored texts differ although the password is the same, because of the salts. Comparing
    // the stored texts would therefore say nothing about whether the projects share a password,
    // and the checks at the end use PasswordMatches.
    ASSERT_STRNE(a->readWritePassword.Text(), b->readWritePassword.Text());
    list.active = b;
    UserScript script;
    SelectBothProjectsThenOptions(script)
        .Then([&] {
            // The read-write field is left alone. An untouched field must not be stored as a new
            // password, as that would overwrite the kept hash in both projects.
            typeInto(pw::ReadOnlyField, "Lookout");
            ClickControl(win::IDOK);
        })
        .Then([&] {
            // A typed password is asked for a second time before it is accepted, and Return
            // confirms that dialog.
            typeInto(pw::ReenterField, "Lookout");
            inject::PressKey(win::VK_RETURN);
        })
        .Then([&] { ClickControl(2); });
    RunDialog(script, true, 0);
    for (Project* p : {a, b}) {
        SCOPED_TRACE(p->projectName.Text());
        // The password was hashed as "Harbour" and is matched as "HARBOUR", so case does not
        // count.
        EXPECT_TRUE(PasswordMatches(p->readWritePassword, "HARBOUR")) << "a password not typed is kept";
        // The empty text must not match, which would be the sign of a password that had been
        // removed.
        EXPECT_FALSE(PasswordMatches(p->readWritePassword, ""));
        EXPECT_TRUE(PasswordMatches(p->readOnlyPassword, "lookout")) << "the typed one goes to every project";
        EXPECT_FALSE(p->IsSaved());
    }
}

TEST_F(FileDialogTest, TheSeparatedMembersOfAGroupAreSavedAndClearedOneByOne)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    Project* outside = NewProject("Outside");
    Project* one = NewProject("One");
    Project* two = NewProject("Two");
    Project* group = NewProject("Group");
    // A member is known in two places: by the flag on the project and by a record in the group
    // that carries its name. The records follow the order of this loop, so record 0 is "One" and
    // record 1 is "Two".
    for (Project* member : {one, two}) {
        member->projectFlags |= Project::kGroupMember;
        auto* record = new GroupMember();
        record->projectName = member->projectName.Text();
        AppendGroupMember(*group, record);
    }
    group->projectFlags |= Project::kGroupMember;  // the group itself is never listed
    namespace clear = clear_dialog_ids;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(TextOf(ids::FileType), "Separate Project");
            EXPECT_FALSE(win::IsWindowEnabled(win::GetDlgItem(Dialog(), ids::FileType)));
            const std::vector<std::string> rows = Rows(ids::OpenedSaveList);
            // Four projects are open but two rows are shown: "Outside" has no member flag, and the
            // group is left out although it has one.
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0], "\tOne\tUnsaved");
            EXPECT_EQ(rows[1], "\tTwo\tUnsaved");
            EXPECT_EQ(SelectedRowsOf(ids::OpenedSaveList), (std::vector<int16_t>{0, 1})) << "each unsaved member";
            // The group was active when the dialog opened, as it was created last. The dialog
            // makes the first listed member active instead.
            EXPECT_EQ(list.active, one);
            // A click without Ctrl reduces the selection to this row and makes its project active,
            // so the name typed next applies to "Two" alone.
            ClickRow(ids::OpenedSaveList, 1);
        })
        .Then([&] {
            EXPECT_EQ(list.active, two);
            TypeName("TWO.KWP");
        })
        .Then([&] { ClickControl(1); })
        .Then([&] {
            EXPECT_TRUE(Exists("TWO.KWP"));
            // Saving a member also writes its path into the matching record. The other record
            // stays empty, which shows that the right one was found.
            EXPECT_STREQ(NthMemberRecord(*group, 1)->path.Text(), (folder + "\\TWO.KWP").c_str())
                << "the group keeps where the member lies";
            EXPECT_STREQ(NthMemberRecord(*group, 0)->path.Text(), "");
            // "One" has never had a file. The question therefore offers Clear and Cancel, not Save
            // and Discard, although the project is unsaved.
            ClickRow(ids::OpenedSaveList, 0);
        })
        .Then([&] { ClickControl(ids::ClearButton); })
        .Then([&] { ClickControl(clear::ClearButton); })
        .Then([&] {
            EXPECT_EQ(Rows(ids::OpenedSaveList).size(), 1u);
            ClickControl(2);
        });
    RunDialog(script, true, 15);
    // Of the four projects, three remain: "One" has been taken out of the list, so "Outside" is
    // now followed by "Two", and its record has left the group, which moves the record of "Two"
    // from 1 to 0.
    EXPECT_EQ(list.Count(), 3) << "the cleared member is closed";
    EXPECT_EQ(list.IndexOf(one), -1);
    EXPECT_EQ(outside->next, two);
    ASSERT_EQ(group->groupMembers.Count(), 1);
    EXPECT_STREQ(NthMemberRecord(*group, 0)->projectName.Text(), "Two");
    // The records were allocated by this test and hung on the group; the one that is left is freed
    // here.
    FreeGroupLists(*group);
}

TEST_F(FileDialogTest, TheDialogsControlsStandWhereTheLayoutPutsThemAndShowByMode)
{
    // The open and the save list of each pair have the same rectangle, so one stands over the
    // other and the mode decides which is visible. That is why place and visibility are checked
    // together.
    const struct {
        uint16_t id;
        int16_t x, y, width, height;  // dialog units; height 0 for a drop-down
        bool inOpen, inSave;
    } controls[] = {
        {ids::NameEdit, 8, 20, 112, 12, true, true},
        {ids::OpenFileList, 8, 36, 112, 64, true, false},
        {ids::SaveFileList, 8, 36, 112, 64, false, true},
        {ids::FileType, 8, 116, 112, 0, true, true},
        {ids::DirectoryLabel, 128, 22, 112, 12, true, true},
        {ids::DirectoryList, 128, 36, 112, 64, true, true},
        {ids::Drives, 128, 116, 112, 0, true, true},
        {ids::OpenedOpenList, 8, 152, 280, 40, true, false},
        {ids::OpenedSaveList, 8, 152, 280, 40, false, true},
        {1, 248, 8, 40, 16, true, true},
        {2, 248, 28, 40, 16, true, true},
        {ids::ClearButton, 248, 52, 40, 16, false, true},
        {ids::OptionsButton, 248, 76, 40, 16, true, true},
        {ids::HelpButton, 248, 96, 40, 16, true, true},
    };
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    NewProject("Bridge");
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        UserScript script;
        script.Then([&] {
            char caption[40] = {};
            win::GetWindowText(Dialog(), caption, int16_t(sizeof caption));
            EXPECT_STREQ(caption, save ? "Save" : "Open");
            // Layout units depend on the dialog's font, so the expected sizes are converted to
            // pixels by the dialog itself and not written down as pixels.
            win::RECT whole{0, 0, 296, 200};
            win::MapDialogRect(Dialog(), &whole);
            win::RECT client;
            win::GetClientRect(Dialog(), &client);
            EXPECT_EQ(client.right - client.left, whole.right - whole.left);
            EXPECT_EQ(client.bottom - client.top, whole.bottom - whole.top);
            for (const auto& c : controls) {
                SCOPED_TRACE(c.id);
                // Position and size become two corners before the conversion: the Clear button at
                // 248, 52 with 40 by 16 runs to 288, 68.
                win::RECT wanted{c.x, c.y, int16_t(c.x + c.width), int16_t(c.y + c.height)};
                win::MapDialogRect(Dialog(), &wanted);
                const win::HWND control = win::GetDlgItem(Dialog(), int16_t(c.id));
                win::RECT at;
                win::GetWindowRect(control, &at);
                // GetWindowRect answers in screen coordinates, while the wanted rectangle is
                // relative to the client area of the dialog, so both corners are mapped over.
                win::POINT corners[2] = {{at.left, at.top}, {at.right, at.bottom}};
                win::MapWindowPoints(0, Dialog(), corners, 2);
                EXPECT_EQ(corners[0].x, wanted.left);
                EXPECT_EQ(corners[0].y, wanted.top);
                EXPECT_EQ(corners[1].x, wanted.right);
                // A drop-down takes its height from the control and not from the layout, so its
                // lower edge is not compared.
                if (c.height != 0) {
                    EXPECT_EQ(corners[1].y, wanted.bottom);
                }
                EXPECT_EQ(win::IsWindowVisible(control) != 0, save ? c.inSave : c.inOpen);
            }
            SaveScreen(save ? "file_dialog_layout_save.png" : "file_dialog_layout_open.png");
            ClickControl(2);
        });
        RunDialog(script, save, 0);
    }
}

}  // namespace

namespace {

TEST_F(FileDialogTest, SaveAsOntoAnExistingFileAsksAndNoKeepsTheFile)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    WriteProjectFile("OLD.KWP", "Old");
    const std::string before = Contents("OLD.KWP");
    // No has to come first: it leaves the file as it was, so the Yes round still starts from the
    // same bytes. Each round adds a project of its own, which becomes the active one and is saved.
    for (const int16_t answer : {int16_t(win::IDNO), int16_t(win::IDYES)}) {
        SCOPED_TRACE(answer == win::IDNO ? "No" : "Yes");
        Project* p = NewProject("Bridge");
        std::vector<std::string> asked;
        // This hook takes the place of the fixture's, because the answer changes from round to
        // round. It refers to variables of the loop body, so the old hook is put back before the
        // first ASSERT, which could leave the function.
        const win::MessageBoxHook kept =
            win::SetMessageBoxHook([&](win::HWND, const char* text, const char*, win::UINT) {
                asked.push_back(text);
                return answer;
            });
        UserScript save;
        save.Then([&] {
                TypeName("OLD.KWP");
                ClickControl(1);
            })
            .Then([&] { ClickControl(2); });
        RunDialog(save, true, 0);
        win::SetMessageBoxHook(kept);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], "File \"" + folder +
                                "\\OLD.KWP\" already exists on disk.  Would you like to continue and "
                                "overwrite it?");
        // No must leave the bytes alone and the project unsaved; Yes must change the first and
        // save the second. Both lines compare two truth values, so they cover the two rounds.
        EXPECT_EQ(Contents("OLD.KWP") == before, answer == win::IDNO);
        EXPECT_EQ(p->IsSaved(), answer == win::IDYES);
    }
}

TEST_F(FileDialogTest, TheOpenedFilesOfTheSaveModeAreListedInLightGrey)
{
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    // This project gives row 0. The selected row is painted in other colours, so the test needs a
    // row that is not selected, and the active project below takes the selection.
    NewProject("Bridge");
    NewProject("Tunnel");  // active: its row is chosen
    // The colours of the pixels of one row of an opened-files list.
    const auto rowColours = [](uint16_t id, int16_t row) {
        // Painting is forced first, since the pixels are read from the screen and could otherwise
        // show an earlier state.
        win::user::PaintAll();
        const win::HWND box = win::GetDlgItem(Dialog(), int16_t(id));
        win::RECT r;
        win::LParamPointer at(&r);
        win::SendMessage(box, win::LB_GETITEMRECT, win::WPARAM(row), at.Value());
        win::POINT topLeft{int16_t(r.left), int16_t(r.top)};
        win::ClientToScreen(box, &topLeft);
        // A set is enough because the test asks which colours occur and not where. The loops stop
        // before the right and bottom edges, which lie outside the rectangle.
        std::set<uint32_t> colours;
        for (int32_t y = topLeft.y; y < topLeft.y + (r.bottom - r.top); ++y)
            for (int32_t x = topLeft.x; x < topLeft.x + (r.right - r.left); ++x)
                colours.insert(win::user::CurrentScreen().PixelAt(x, y));
        return colours;
    };
    UserScript save;
    save.Then([&] {
        const std::set<uint32_t> colours = rowColours(ids::OpenedSaveList, 0);
        EXPECT_TRUE(colours.contains(0xC0C0C0)) << "the text is light grey";
        EXPECT_FALSE(colours.contains(0x000000)) << "and nothing of it black";
        SaveScreen("file_dialog_save_opened_files.png");
        ClickControl(2);
    });
    RunDialog(save, true, 0);
    // The same reading in the open mode finds black, which shows that the method can detect it and
    // that the missing black above means something.
    UserScript open;
    open.Then([&] {
        EXPECT_TRUE(rowColours(ids::OpenedOpenList, 0).contains(0x000000)) << "the open mode's list is black";
        ClickControl(2);
    });
    RunDialog(open, false, 0);
}

}  // namespace

TEST_F(FileDialogTest, WithoutTheMergeQuestionATableIsNotOpenedOverTheOneInUse)
{
    // The table in use holds a resource its file does not: replacing it unasked would lose it.
    ASSERT_EQ(SaveTableFile((folder + "\\CREW.KWT").c_str(), table, true), 0);
    // The crane is added after the save, so it exists in memory alone. Loading the file over this
    // table would leave it without resources.
    auto* crane = new Resource();
    crane->name = "Crane";
    ASSERT_TRUE(table.Append(crane));
    // Copied into a string of its own, so that the comparison at the end does not look at the text
    // of the table twice.
    const std::string tableFile = table.FileName().Text();
    // The file layer's prompts are not registered: the question answers Cancel.
    GetFilesServices().askMergeOrReplace = FilesServices{}.askMergeOrReplace;
    UserScript open;
    open.Then([&] {
            TypeName("CREW.KWT");
            ClickControl(1);
        })
        .Then([&] {
            EXPECT_EQ(TextOf(2), "&Cancel") << "nothing was opened: the dialog stays";
            ClickControl(2);
        });
    RunDialog(open, false, 1);
    // The check is for the same Resource object and not for an equal name, so a table that was
    // emptied and filled again would fail.
    ASSERT_EQ(table.ResourceCount(), 1);
    EXPECT_EQ(table.FirstInList(), crane);
    EXPECT_STREQ(table.FileName().Text(), tableFile.c_str());
}
