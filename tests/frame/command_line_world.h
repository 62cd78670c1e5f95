// A test's working directory as the program's current drive and directory, and file kinds
// that record the names the command line hands them and the files they are asked to open.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drive_helpers.h"
#include "core/string.h"
#include "frame/command_line_file_kinds.h"
#include "platform/kernel/dos_drives.h"
#include "support/temp_dir.h"

namespace commandlinetest {

// One kind: its current file name, and every call made of it in one shared journal.
class RecordingKind : public CommandLineFileKind {
public:
    RecordingKind(std::string label, std::vector<std::string>& journal) : label_(std::move(label)), journal_(journal) {}
    std::string CurrentFileName() const override { return name; }
    bool SetFileName(const std::string& text) override
    {
        if (text.size() > longest)
            return false;
        name = text;
        journal_.push_back(label_ + " name " + text);
        return true;
    }
    void Open(const std::string& text, int16_t mode, win::HWND) override
    {
        journal_.push_back(label_ + " open " + text + " mode " + std::to_string(mode));
    }
    bool MayClose() override { return mayClose; }

    std::string name;
    bool mayClose = true;
    std::size_t longest = 255;

private:
    std::string label_;
    std::vector<std::string>& journal_;
};

class WorkingDirectory {
public:
    WorkingDirectory()
    {
        char saved[260] = {};
        win::DosGetCurrentDirectory(0, saved, sizeof saved);
        saved_ = std::string(1, char('A' + win::DosGetCurrentDrive())) + ":\\" + saved;
        std::string dos;
        EXPECT_EQ(win::HostPathToDosPath(dir.Path().string(), dos), 0);
        EXPECT_EQ(win::DosChangeDirectory(dos.c_str()), 0);
        String drive;
        String directory;
        EXPECT_TRUE(GetCurrentDriveName(drive));
        EXPECT_TRUE(GetCurrentDirectory(drive, directory));
        here = std::string(drive.Text()) + directory.Text();
    }
    ~WorkingDirectory() { win::DosChangeDirectory(saved_.c_str()); }

    // The absolute name of a file in the working directory.
    std::string In(const std::string& name) const { return here + "\\" + name; }

    testsupport::TempDir dir;
    std::string here;  // drive and directory, as the program sees them

private:
    std::string saved_;
};

// Every kind of the command line, registered while the object lives.
class RecordingKinds {
public:
    RecordingKinds()
    {
        const char* labels[kFileKindIdCount] = {"project",     "text",    "mpx",     "table",    "reports",
                                                "graphs",      "filters", "headers", "formulas", "calendars",
                                                "preferences", "company", "batch"};
        kinds_.reserve(std::size_t(kFileKindIdCount));
        for (int16_t i = 0; i < kFileKindIdCount; ++i)
            kinds_.emplace_back(labels[i], journal);
        for (int16_t i = 0; i < kFileKindIdCount; ++i)
            GetCommandLineFileKinds().Register(i, &kinds_[std::size_t(i)]);
    }
    ~RecordingKinds()
    {
        for (int16_t i = 0; i < kFileKindIdCount; ++i)
            GetCommandLineFileKinds().Register(i, nullptr);
    }
    RecordingKind& Kind(int16_t id) { return kinds_[std::size_t(id)]; }

    std::vector<std::string> journal;

private:
    std::vector<RecordingKind> kinds_;
};

}  // namespace commandlinetest
