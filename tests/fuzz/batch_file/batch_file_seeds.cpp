// Seeds: batch files written by the batch list's own writer: empty, and one command of every
// kind with both play settings set.
#include <memory>
#include <string>

#include "frame/batch_list.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_file.h"

namespace {

// Passes each list through the one scratch file SEED.BCH and copies what reads back from it, so a
// seed holds exactly the bytes the writer put on disk. The answer is false when either the list or
// the seed cannot be written.
bool Seed(const BatchList& list, const char* folder, const std::string& name)
{
    const std::string path = fuzzsupport::FuzzFolder::Get().Host("SEED.BCH");
    if (!fuzzsupport::WriteLibraryFile(list, path))
        return false;
    return fuzzsupport::WriteSeed(folder, name, fuzzsupport::ReadHostFile(path));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    BatchList list;
    // Must run before the first AddCommand, since this seed is the list with no commands in it.
    bool good = Seed(list, argv[1], "batch0");
    for (int16_t kind = 0; kind <= 9; ++kind)
        (void)list.AddCommand(std::make_unique<OpenFileCommand>(kind, "Open", "C:\\PLANS\\FILE" + std::to_string(kind), 1));
    (void)list.AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Set Active Task", 3));
    (void)list.AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveResource, "Set Active Resource", 2));
    (void)list.AddCommand(std::make_unique<PrintCommand>("Print", BatchPrintRecord{5, 1, 1, 4, 1, 0}));
    (void)list.AddCommand(std::make_unique<SortCommand>(batch_kinds::SortTasks, "Sort Tasks",
                                                  BatchSortKeys{{{4, 1}, {7, 0}, {0, 1}, {0, 1}}}));
    (void)list.AddCommand(std::make_unique<SortCommand>(batch_kinds::SortResources, "Sort Res.",
                                                  BatchSortKeys{{{1, 0}, {0, 1}, {0, 1}, {0, 1}}}));
    (void)list.AddCommand(std::make_unique<LevelCommand>("Res. Leveling", BatchLevelRecord{1, 1, 2}));
    // Steps through the kinds by number, so it relies on every kind from SelectTaskFilter to
    // SelectPageFooter being one that SelectDefinitionCommand serves.
    for (int16_t kind = batch_kinds::SelectTaskFilter; kind <= batch_kinds::SelectPageFooter; ++kind)
        (void)list.AddCommand(std::make_unique<SelectDefinitionCommand>(kind, "Select", "Critical"));
    // The harness accepts only 0 or 1 in either setting.
    list.ignoreErrors = 1;
    list.performWhileRecording = 0;
    // When the empty seed failed, the short circuit skips this one and the program ends with 1.
    good = good && Seed(list, argv[1], "batch1");
    return good ? 0 : 1;
}
