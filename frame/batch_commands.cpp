/*
 * Turns batch commands into the bytes of the batch file and back. The reader and writer carry
 * bytes, 16-bit words and texts, and the command classes build their records from these, in the
 * same field order both ways. When reading, the caller takes the kind word first, gets an empty
 * command from OfKind and lets Read fill in the name and the record. A failed field ends the chain
 * of && at once, so the fields after it are not touched.
 */
#include "frame/batch_commands.h"

#include "core/disk_file.h"
#include "model/formula_descriptor.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "resource/resource.h"

// ---- The file's fields ----

bool BatchFileReader::Byte(uint8_t& value) { return file_.ReadExact(&value, 1); }

bool BatchFileReader::Short(int16_t& value)
{
    uint8_t bytes[2];
    if (!file_.ReadExact(bytes, 2))
        return false;
    // The low byte comes first: bytes 34 12 (hex) give 0x1234, and FF FF gives -1 through the cast
    // to a signed word.
    value = int16_t(uint16_t(bytes[0] | bytes[1] << 8));
    return true;
}

bool BatchFileReader::Text(std::string& text, std::size_t limit)
{
    int16_t length = 0;
    if (!Short(length) || length < 0 || std::size_t(length) > limit)
        return false;
    // The characters and the zero byte that ends them.
    std::string read(std::size_t(length) + 1, '\0');
    // The ending zero is read with the characters, so the next field starts at the right place: a
    // text of length 3 takes 4 bytes here. The text goes into a local string, which leaves the
    // caller's value alone when the read fails.
    if (!file_.ReadExact(read.data(), uint32_t(read.size())))
        return false;
    read.pop_back();
    text = std::move(read);
    return true;
}

bool BatchFileWriter::Byte(uint8_t value) { return file_.WriteExact(&value, 1); }

bool BatchFileWriter::Short(int16_t value)
{
    const uint8_t bytes[2] = {uint8_t(uint16_t(value) & 0xFF), uint8_t(uint16_t(value) >> 8)};
    return file_.WriteExact(bytes, 2);
}

bool BatchFileWriter::Text(const std::string& text)
{
    // Longer texts are refused when they are recorded; what stands here fits the length word.
    const std::size_t length = text.size() > kBatchNameLimit ? kBatchNameLimit : text.size();
    return Short(int16_t(length)) && file_.WriteExact(text.data(), uint32_t(length)) && Byte(0);
}

// ---- The common part ----

bool BatchCommand::Read(BatchFileReader& in) { return in.Text(name_, kBatchNameLimit) && ReadRecord(in); }

// The kind word is written here but not taken by Read, because the reader must know the kind
// before it can choose the class.
bool BatchCommand::Write(BatchFileWriter& out) const { return out.Short(kind_) && out.Text(name_) && WriteRecord(out); }

std::unique_ptr<BatchCommand> BatchCommand::OfKind(int16_t kind)
{
    using namespace batch_kinds;
    if (kind >= OpenProject && kind <= OpenHeadersFooters)
        return std::make_unique<OpenFileCommand>(kind, std::string());
    switch (kind) {
    case SetActiveTask:
    case SetActiveResource:
        return std::make_unique<SetActiveCommand>(kind, std::string());
    case Print:
        return std::make_unique<PrintCommand>(std::string());
    case SortTasks:
    case SortResources:
        return std::make_unique<SortCommand>(kind, std::string());
    case LevelResources:
        return std::make_unique<LevelCommand>(std::string());
    default:
        break;
    }
    if (kind >= SelectTaskFilter && kind <= SelectPageFooter)
        return std::make_unique<SelectDefinitionCommand>(kind, std::string());
    return nullptr;
}

// ---- The records of the kinds ----

bool OpenFileCommand::ReadRecord(BatchFileReader& in) { return in.Text(fileName_, kBatchNameLimit) && in.Byte(mode_); }

bool OpenFileCommand::WriteRecord(BatchFileWriter& out) const { return out.Text(fileName_) && out.Byte(mode_); }

bool SetActiveCommand::ReadRecord(BatchFileReader& in) { return in.Short(number_); }

bool SetActiveCommand::WriteRecord(BatchFileWriter& out) const { return out.Short(number_); }

bool PrintCommand::ReadRecord(BatchFileReader& in)
{
    // The fields go straight into the record, so a failure halfway leaves the earlier ones
    // changed. BatchList drops a command whose Read fails.
    return in.Short(record_.viewType) && in.Byte(record_.showGraph) && in.Short(record_.firstPage) &&
           in.Short(record_.lastPage) && in.Byte(record_.printBlackGridlines) && in.Byte(record_.mapColorsToBlack);
}

bool PrintCommand::WriteRecord(BatchFileWriter& out) const
{
    return out.Short(record_.viewType) && out.Byte(record_.showGraph) && out.Short(record_.firstPage) &&
           out.Short(record_.lastPage) && out.Byte(record_.printBlackGridlines) && out.Byte(record_.mapColorsToBlack);
}

bool IsSortableField(int16_t kind, int16_t field)
{
    const ModelPrototypes& prototypes = GetPrototypes();
    int32_t count = 0;
    // The formula fields are numbered after the built-in ones and count only when the run has a
    // formula table. For a kind other than the two sorts the count stays 0 and no field passes.
    if (kind == batch_kinds::SortTasks)
        count = Task::kFieldCount + (prototypes.taskFormulas ? FormulaDescriptor::kFormulasPerTable : 0);
    else if (kind == batch_kinds::SortResources)
        count = Resource::kFieldCount + (prototypes.resourceFormulas ? FormulaDescriptor::kFormulasPerTable : 0);
    return field >= 0 && field < count;
}

bool SortCommand::ReadRecord(BatchFileReader& in)
{
    for (BatchSortKey& key : keys_) {
        int16_t field = 0;
        uint8_t ascending = 1;
        if (!in.Short(field) || !in.Byte(ascending))
            return false;
        // Both parts of the key have been read by now, so replacing a bad field does not shift the
        // keys that follow. A direction of 5 is kept as 1.
        key = IsSortableField(Kind(), field) ? BatchSortKey{field, uint8_t(ascending != 0 ? 1 : 0)} : BatchSortKey{};
    }
    return true;
}

bool SortCommand::WriteRecord(BatchFileWriter& out) const
{
    for (const BatchSortKey& key : keys_)
        if (!out.Short(key.field) || !out.Byte(key.ascending))
            return false;
    return true;
}

bool LevelCommand::ReadRecord(BatchFileReader& in)
{
    return in.Byte(record_.allProjects) && in.Byte(record_.resetDelays) && in.Short(record_.timeUnit);
}

bool LevelCommand::WriteRecord(BatchFileWriter& out) const
{
    return out.Byte(record_.allProjects) && out.Byte(record_.resetDelays) && out.Short(record_.timeUnit);
}

bool SelectDefinitionCommand::ReadRecord(BatchFileReader& in)
{
    // A name of 80 characters or more fails the read, and the whole batch file is then answered
    // with FormatError.
    return in.Text(definition_, kBatchDefinitionNameLimit);
}

bool SelectDefinitionCommand::WriteRecord(BatchFileWriter& out) const { return out.Text(definition_); }
