// What the Input/Output Fields dialog tests share: the import/export settings, a headless
// screen with a main-frame stand-in, the message boxes shown (questions answered from a list),
// and the dialog run by a script of user steps that click its controls and type into its grid.
#pragma once

#include "database/imex_fields_dialog.h"

#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database_world.h"
#include "draw/brush_table.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "frame/services/frame_services.h"
#include "odbc_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>


namespace imexfieldstest {

namespace inject = win::user::inject;
namespace ids = imex_fields_ids;
using testsupport::UserScript;

constexpr win::UINT kYesNoButtons = 0x0004;

struct Box {
    std::string text;
    win::UINT style;
};

class ImexFieldsDialogTest : public testsupport::ImexTest {
protected:
    using Step = std::function<void(ImexFieldsDialog&)>;

    void SetUp() override
    {
        ImexTest::SetUp();
        odbctest::OdbcIniFolder::Get();
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        frame->Show();
        CreateBrushTable();
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            boxes.push_back({text ? text : "", style});
            if ((style & 0x000F) == kYesNoButtons) {
                const int16_t answer = answers.empty() ? int16_t(win::IDYES) : answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return answer;
            }
            return int16_t(win::IDOK);
        });
        win::user::PumpUntilIdle();
        GetGeneralSettings().preferencesSaved = 1;
    }
    void TearDown() override
    {
        win::SetMessageBoxHook(previousHook_);
        CloseOdbcSession();
        DestroyBrushTable();
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        ImexTest::TearDown();
    }

    // Opens the dialog in the settings' mode and runs the steps, one each time the loop is idle;
    // the last step must close it. Answers the dialog's result.
    int16_t Run(const std::vector<Step>& steps)
    {
        ImexFieldsDialog dialog(frame.get(), Settings());
        UserScript script;
        for (const Step& step : steps)
            script.Then([&dialog, step] { step(dialog); });
        // A dialog the steps left open fails the test instead of hanging it.
        script.Then([&dialog] {
            ADD_FAILURE() << "the steps left the dialog open";
            dialog.EndDlg(-2);
        });
        script.Start();
        const int16_t result = dialog.Show();
        EXPECT_EQ(script.Left(), 1u) << "steps were not run";
        return result;
    }

    static win::HWND Control(const ImexFieldsDialog& dialog, uint16_t id) { return dialog.ControlHandle(id); }
    static void Click(const ImexFieldsDialog& dialog, uint16_t id)
    {
        win::RECT rect{};
        win::GetWindowRect(Control(dialog, id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static bool Visible(const ImexFieldsDialog& dialog, uint16_t id) { return win::IsWindowVisible(Control(dialog, id)); }
    static bool Checked(const ImexFieldsDialog& dialog, uint16_t id)
    {
        return win::IsDlgButtonChecked(dialog.Handle(), int16_t(id)) == 1;
    }
    static bool Enabled(const ImexFieldsDialog& dialog, uint16_t id) { return win::IsWindowEnabled(Control(dialog, id)); }
    static std::string Label(const ImexFieldsDialog& dialog)
    {
        char text[80] = {};
        win::GetWindowText(Control(dialog, ids::TableLabel), text, int16_t(sizeof text));
        return text;
    }
    // Rows first to last selected whole, the current cell on the first.
    static void SelectRows(ImexFieldsDialog& dialog, int16_t first, int16_t last)
    {
        ImexFieldGrid& grid = *dialog.FieldGrid();
        (void)grid.SetCurrentCell(first, 0, true);
        (void)grid.SelectRange(1, first, last, 0, grid.ColumnCount() - 1, true);
    }
    // Types the text over the cell and presses Enter (the keys are queued: they act once the
    // step has returned).
    static void TypeIntoCell(ImexFieldsDialog& dialog, int16_t row, int16_t column, const std::string& text)
    {
        ImexFieldGrid& grid = *dialog.FieldGrid();
        (void)grid.SetCurrentCell(row, column, true);
        grid.SetFocus();
        inject::TypeText(text);
        inject::PressKey(win::VK_RETURN);
    }

    ImexTableSettings& TextTable(int16_t code) { return *Settings().ModeTableSettings(code, false); }
    ImexTableSettings& DatabaseTable(int16_t code) { return *Settings().ModeTableSettings(code, true); }
    static const ImexFieldList& Items(const ImexFieldsDialog& dialog) { return *dialog.Working().fields; }

    // The first item of the list that passes the test, -1 for none.
    static int16_t FindItem(const ImexFieldList& items, const std::function<bool(const ImexFieldItem&)>& test)
    {
        const auto at = std::find_if(items.begin(), items.end(), test);
        return at == items.end() ? int16_t(-1) : int16_t(at - items.begin());
    }
    int16_t PlainField(const ImexFieldList& items, uint16_t withFlag, uint16_t withoutFlag, int16_t table)
    {
        ImexRecord& record = Template(table);
        return FindItem(items, [&](const ImexFieldItem& item) {
            const uint16_t flags = record.ImexFlags(item.fieldId, item.kind);
            return item.kind == imex_kinds::Field && (flags & withFlag) == withFlag && !(flags & withoutFlag);
        });
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    // The saved connection names the tests' data source, with the login stored.
    void UseDataSource(const std::string& name)
    {
        ImexConnection& saved = Settings().Connection(1);
        saved.prompt = 0;
        saved.dataSourceName = name;
        saved.rows = {{"UID", "Login ID", "ann"}, {"PWD", "Password", "pw"}};
        Settings().SetMode(1);
    }

    std::unique_ptr<testsupport::RecordingFrame> frame;
    std::vector<Box> boxes;
    std::vector<int16_t> answers;
    testsupport::TempDir temp_;

private:
    win::MessageBoxHook previousHook_;
};


inline const std::string kRemainStartWarning =
    "Distribution Table data will be ignored without\nRemain Start field in Task Table.";

}  // namespace imexfieldstest
