// The program's directory (and so WIN.INI) in a fresh folder for one test: KW6_HOME points at
// it while the object lives and is put back as it was afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/module_path.h"
#include "support/temp_dir.h"

namespace testsupport {

class ProgramHome {
public:
    ProgramHome()
    {
        const char* old = std::getenv("KW6_HOME");
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        setenv("KW6_HOME", dir_.Path().c_str(), 1);
        win::ResetProgramDirectory();
    }
    ~ProgramHome()
    {
        if (hadOld_)
            setenv("KW6_HOME", old_.c_str(), 1);
        else
            unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
    }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
    bool hadOld_ = false;
    std::string old_;
};

}  // namespace testsupport
