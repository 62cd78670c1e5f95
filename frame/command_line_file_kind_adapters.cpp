/*
 * Bridges the command line's file kind interface to the real file kinds. Each adapter holds just
 * an id and looks its kind up again on every call, so no pointer to a kind is kept that could go
 * stale. Registration hands out pointers into one static array, and withdrawal overwrites them
 * with null.
 */
#include "frame/command_line_file_kind_adapters.h"

#include <array>

#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "frame/command_line_file_kinds.h"

namespace {

class FileKindAdapter : public CommandLineFileKind {
public:
    // The default id exists so that the array can be built before each element gets its own id.
    explicit FileKindAdapter(int16_t id = 0) : id_(id) {}

    std::string CurrentFileName() const override
    {
        const FileKind* kind = GetFileKind(id_);
        return kind ? kind->CurrentFileName() : std::string();
    }
    // The kinds keep a name whole, however long.
    bool SetFileName(const std::string& name) override
    {
        FileKind* kind = GetFileKind(id_);
        if (!kind)
            return false;
        kind->SetFileName(name.c_str());
        return true;
    }
    // The kind reports its own failures.
    void Open(const std::string& name, int16_t mode, win::HWND owner) override
    {
        if (FileKind* kind = GetFileKind(id_))
            (void)kind->Open(name.c_str(), mode != 0, owner);
    }
    bool MayClose() override
    {
        const FileKind* kind = GetFileKind(id_);
        // With no kind there is nothing to keep open, so closing is allowed.
        return !kind || kind->MayClose();
    }

private:
    int16_t id_;
};

std::array<FileKindAdapter, FileKindId::Count>& Adapters()
{
    // Static because the registry keeps raw pointers to the elements, which therefore must not
    // move.
    static std::array<FileKindAdapter, FileKindId::Count> adapters = [] {
        std::array<FileKindAdapter, FileKindId::Count> made;
        for (int16_t id = 0; id < FileKindId::Count; ++id)
            made[std::size_t(id)] = FileKindAdapter(id);
        return made;
    }();
    return adapters;
}

}  // namespace

void RegisterCommandLineFileKindAdapters(bool registered)
{
    CommandLineFileKinds& kinds = GetCommandLineFileKinds();
    for (int16_t id = 0; id < FileKindId::Count; ++id)
        kinds.Register(id, registered ? &Adapters()[std::size_t(id)] : nullptr);
}
