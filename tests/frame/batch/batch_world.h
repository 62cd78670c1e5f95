// The frame's world with the run's batch: the batch list made at its slot, the batch file
// kind, real files in the test's folder, and helpers that build one command of every kind and
// compare commands by what they keep.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/setup_file_flags.h"
#include "frame/batch_list.h"
#include "frame/frame_world.h"
#include "frame/view_world.h"

namespace batchtest {

using frametest::ShownBox;

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian pieces of a batch file written by hand.
inline std::string Word(int16_t value) { return std::string{char(uint16_t(value) & 0xFF), char(uint16_t(value) >> 8)}; }
inline std::string Text(const std::string& text) { return Word(int16_t(text.size())) + text + '\0'; }

// One command of each kind, with records that differ from the defaults.
inline std::vector<std::unique_ptr<BatchCommand>> OneOfEachKind()
{
    std::vector<std::unique_ptr<BatchCommand>> commands;
    for (int16_t kind = 0; kind <= 9; ++kind)
        commands.push_back(std::make_unique<OpenFileCommand>(kind, "Open " + std::to_string(kind),
                                                             "C:\\PLANS\\FILE" + std::to_string(kind) + ".KWP",
                                                             uint8_t(kind % 2)));
    commands.push_back(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Set Active Task", 42));
    commands.push_back(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveResource, "Set Active Resource", -3));
    commands.push_back(std::make_unique<PrintCommand>("Print", BatchPrintRecord{4, 1, 2, 7, 1, 1}));
    commands.push_back(std::make_unique<SortCommand>(batch_kinds::SortTasks, "Sort Tasks",
                                                     BatchSortKeys{{{5, 0}, {1, 1}, {83, 0}, {0, 1}}}));
    commands.push_back(std::make_unique<SortCommand>(batch_kinds::SortResources, "Sort Res.",
                                                     BatchSortKeys{{{22, 1}, {3, 0}, {0, 1}, {1, 0}}}));
    commands.push_back(std::make_unique<LevelCommand>("Res. Leveling", BatchLevelRecord{1, 1, 3}));
    for (int16_t kind = batch_kinds::SelectTaskFilter; kind <= batch_kinds::SelectPageFooter; ++kind)
        commands.push_back(
            std::make_unique<SelectDefinitionCommand>(kind, "Select " + std::to_string(kind), "Late Tasks"));
    return commands;
}

// Whether two commands are of one kind with the same name and the same record.
inline ::testing::AssertionResult SameCommand(const BatchCommand& a, const BatchCommand& b)
{
    if (a.Kind() != b.Kind() || a.Name() != b.Name())
        return ::testing::AssertionFailure()
               << "kind " << a.Kind() << " '" << a.Name() << "' against kind " << b.Kind() << " '" << b.Name() << "'";
    bool same = false;
    if (auto* x = dynamic_cast<const OpenFileCommand*>(&a)) {
        auto* y = dynamic_cast<const OpenFileCommand*>(&b);
        same = y && x->FileName() == y->FileName() && x->Mode() == y->Mode();
    } else if (auto* x = dynamic_cast<const SetActiveCommand*>(&a)) {
        auto* y = dynamic_cast<const SetActiveCommand*>(&b);
        same = y && x->Number() == y->Number();
    } else if (auto* x = dynamic_cast<const PrintCommand*>(&a)) {
        auto* y = dynamic_cast<const PrintCommand*>(&b);
        same = y && x->Record() == y->Record();
    } else if (auto* x = dynamic_cast<const SortCommand*>(&a)) {
        auto* y = dynamic_cast<const SortCommand*>(&b);
        same = y && x->Keys() == y->Keys();
    } else if (auto* x = dynamic_cast<const LevelCommand*>(&a)) {
        auto* y = dynamic_cast<const LevelCommand*>(&b);
        same = y && x->Record() == y->Record();
    } else if (auto* x = dynamic_cast<const SelectDefinitionCommand*>(&a)) {
        auto* y = dynamic_cast<const SelectDefinitionCommand*>(&b);
        same = y && x->Definition() == y->Definition();
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the records of kind " << a.Kind() << " '" << a.Name() << "' differ";
}

// Start-up is over: the file kinds report what goes wrong at once.
inline void EndStartupOfFileKinds()
{
    if (SetupFileFlags* flags = GetFileKind(FileKindId::Batch)->Flags())
        flags->EndStartup(0);
}

// A node under the frame that hears every broadcast.
class Listener final : public ChangeNode {
public:
    explicit Listener(ChangeNode* parent) : ChangeNode(parent) {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    int Count(int16_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    bool Heard(int16_t code) const { return Count(code) > 0; }
    std::vector<int16_t> codes;
};

class BatchWorld : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        StartWorld(1024, 768);
        EndStartupOfFileKinds();
        boxes.clear();
    }

    BatchList& Batch() { return *BatchList::Instance(); }
    FileKind& BatchKind() { return *GetFileKind(FileKindId::Batch); }
    std::filesystem::path File(const std::string& name) const { return Folder() / name; }
    std::vector<ShownBox> TakeBoxes()
    {
        std::vector<ShownBox> taken;
        taken.swap(boxes);
        return taken;
    }
};

// The main frame with a test view of every type, start-up over.
class BatchFrameWorld : public frametest::ViewWorld {
protected:
    void SetUp() override
    {
        ViewWorld::SetUp();
        StartWithTestViews();
        EndStartupOfFileKinds();
        boxes.clear();
    }
    BatchList& Batch() { return *BatchList::Instance(); }
};

}  // namespace batchtest
