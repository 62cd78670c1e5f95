// What whole runs of the program in a scratch working directory share: KW6_HOME inside it, the
// message boxes answered OK and kept, the fake clock and a headless screen, and one run of the
// main routine on "kw6" and the arguments.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/application_objects.h"
#include "frame/main_routine.h"
#include "frame/startup_table.h"
#include "platform/classlib/app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/message_box.h"
#include "platform/user/window_system.h"
#include "tests/frame/command_line_world.h"

namespace commandlinetest {

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (work.dir.Path() / "home").c_str(), 1);
        win::ResetProgramDirectory();
        hook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
    }
    void TearDown() override
    {
        if (win::user::IsWindowSystemStarted())
            win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(hook_);
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
    }

    // One run with the program's objects, and what extra registers besides them.
    int16_t RunMainRoutine(const std::vector<std::string>& arguments, const MainRoutineSteps& steps,
                           const std::function<void(StartupTable&)>& extra = {})
    {
        std::vector<std::string> texts{"kw6"};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        SystemApp app(int(texts.size()), argv.data(), win::SW_SHOWNORMAL, "kw6");
        StartupTable table;
        RegisterApplicationObjects(table);
        if (extra)
            extra(table);
        return MainRoutine(app, table, steps);
    }

    // The program's own folder (KW6_HOME).
    std::filesystem::path Home() const { return work.dir.Path() / "home"; }

    WorkingDirectory work;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook hook_;
};

}  // namespace commandlinetest
