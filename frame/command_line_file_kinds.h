// What the command line, the response file and the library list need of the file kinds: the
// kinds register themselves here when they are built, and a kind that has not registered is
// passed over (its names are ignored, its line of the library list is empty).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/file_kinds.h"
#include "platform/kernel/win_types.h"

// The kinds are named by the file kinds' own ids (FileKindId::Project ... FileKindId::Batch).
inline constexpr int16_t kFileKindIdCount = FileKindId::Count;

class CommandLineFileKind {
public:
    virtual ~CommandLineFileKind() = default;
    virtual std::string CurrentFileName() const = 0;
    // Makes name the kind's current file without reading it; false when the kind cannot hold
    // the whole name (it is then refused, never cut).
    [[nodiscard]] virtual bool SetFileName(const std::string& name) = 0;
    // Opens the file: mode 0 replaces the current one (or opens a project or table
    // normally), another mode merges. The kind reports its own failures.
    virtual void Open(const std::string& name, int16_t mode, win::HWND owner) = 0;
    // Whether the kind's current file may be closed.
    virtual bool MayClose() { return true; }
};

class CommandLineFileKinds {
public:
    void Register(int16_t id, CommandLineFileKind* kind) { kinds_[std::size_t(id)] = kind; }
    CommandLineFileKind* Find(int16_t id) const { return kinds_[std::size_t(id)]; }

private:
    std::array<CommandLineFileKind*, kFileKindIdCount> kinds_{};
};

// The kinds of the run.
CommandLineFileKinds& GetCommandLineFileKinds();
