// The commands a batch holds: a common part (kind and name) and one class per group of kinds,
// each with the record it keeps, its part of the batch file and what playing it does. All
// integers of the file are little-endian; texts are a 16-bit length, the characters and a zero
// byte.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/services/batch_services.h"

class DiskFile;

// The longest name or file name a batch keeps (what the file form carries), and the longest
// definition name of a selection command.
inline constexpr std::size_t kBatchNameLimit = 256;
inline constexpr std::size_t kBatchDefinitionNameLimit = 79;

// The little-endian fields of the batch file over a disk file; each read answers false at the
// end of the file or on an error, and the values then stay as they were.
class BatchFileReader {
public:
    explicit BatchFileReader(DiskFile& file) : file_(file) {}
    [[nodiscard]] bool Byte(uint8_t& value);
    [[nodiscard]] bool Short(int16_t& value);
    // A text of at most limit characters; a longer or negative length fails.
    [[nodiscard]] bool Text(std::string& text, std::size_t limit);

private:
    DiskFile& file_;
};

class BatchFileWriter {
public:
    explicit BatchFileWriter(DiskFile& file) : file_(file) {}
    [[nodiscard]] bool Byte(uint8_t value);
    [[nodiscard]] bool Short(int16_t value);
    [[nodiscard]] bool Text(const std::string& text);

private:
    DiskFile& file_;
};

class BatchCommand {
public:
    BatchCommand(int16_t kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~BatchCommand() = default;
    BatchCommand(const BatchCommand&) = delete;
    BatchCommand& operator=(const BatchCommand&) = delete;

    // Carries the command out; a failure is reported by the part that meets it.
    virtual void Play() const = 0;

    int16_t Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    // The name and the kind's record, as they follow the kind word in the file.
    [[nodiscard]] bool Read(BatchFileReader& in);
    // The kind word, the name and the kind's record.
    bool Write(BatchFileWriter& out) const;

    // A command of the kind with an empty name and a default record; null for a kind that has
    // no class (10, 14, negative or above 23).
    static std::unique_ptr<BatchCommand> OfKind(int16_t kind);

protected:
    [[nodiscard]] virtual bool ReadRecord(BatchFileReader& in) = 0;
    [[nodiscard]] virtual bool WriteRecord(BatchFileWriter& out) const = 0;

private:
    int16_t kind_;
    std::string name_;
};

// Kinds 0 to 9: a file opened through the file kind of its type.
class OpenFileCommand final : public BatchCommand {
public:
    OpenFileCommand(int16_t kind, std::string name, std::string fileName = {}, uint8_t mode = 0)
        : BatchCommand(kind, std::move(name)), fileName_(std::move(fileName)), mode_(mode)
    {}
    void Play() const override;
    const std::string& FileName() const { return fileName_; }
    uint8_t Mode() const { return mode_; }

protected:
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    std::string fileName_;
    uint8_t mode_;
};

// Kinds 11 and 12: the current task by its Task#, the current resource by its Res#.
class SetActiveCommand final : public BatchCommand {
public:
    SetActiveCommand(int16_t kind, std::string name, int16_t number = 0)
        : BatchCommand(kind, std::move(name)), number_(number)
    {}
    void Play() const override;
    int16_t Number() const { return number_; }

protected:
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    int16_t number_;
};

// Kind 13: a view printed.
class PrintCommand final : public BatchCommand {
public:
    PrintCommand(std::string name, const BatchPrintRecord& record = {})
        : BatchCommand(batch_kinds::Print, std::move(name)), record_(record)
    {}
    void Play() const override;
    const BatchPrintRecord& Record() const { return record_; }

protected:
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    BatchPrintRecord record_;
};

// One of the four keys of a sort: a field of the record kind and its direction.
struct BatchSortKey {
    int16_t field = 0;
    uint8_t ascending = 1;
    bool operator==(const BatchSortKey&) const = default;
};
using BatchSortKeys = std::array<BatchSortKey, 4>;

// Whether a field index names a field of tasks (kind 15) or of resources (kind 16): a built-in
// field or one of the formula fields of the run.
bool IsSortableField(int16_t kind, int16_t field);

// Kinds 15 and 16: the tasks of the active project or the resources sorted by four keys.
class SortCommand final : public BatchCommand {
public:
    SortCommand(int16_t kind, std::string name, const BatchSortKeys& keys = {})
        : BatchCommand(kind, std::move(name)), keys_(keys)
    {}
    void Play() const override;
    const BatchSortKeys& Keys() const { return keys_; }

protected:
    // A key naming no field of the kind is read as an unused key (the first field, ascending,
    // as a new project's keys stand).
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    BatchSortKeys keys_;
};

// The choices of the Level Resources dialog.
struct BatchLevelRecord {
    uint8_t allProjects = 0;
    uint8_t resetDelays = 0;
    int16_t timeUnit = 2;  // 1 hour, 2 day, 3 week, 4 month
    bool operator==(const BatchLevelRecord&) const = default;
};

// Kind 17: the resources leveled.
class LevelCommand final : public BatchCommand {
public:
    LevelCommand(std::string name, const BatchLevelRecord& record = {})
        : BatchCommand(batch_kinds::LevelResources, std::move(name)), record_(record)
    {}
    void Play() const override;
    const BatchLevelRecord& Record() const { return record_; }

protected:
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    BatchLevelRecord record_;
};

// Kinds 18 to 23: a filter, graph, report, page header or page footer made current by name.
class SelectDefinitionCommand final : public BatchCommand {
public:
    SelectDefinitionCommand(int16_t kind, std::string name, std::string definition = {})
        : BatchCommand(kind, std::move(name)), definition_(std::move(definition))
    {}
    void Play() const override;
    const std::string& Definition() const { return definition_; }

protected:
    [[nodiscard]] bool ReadRecord(BatchFileReader& in) override;
    [[nodiscard]] bool WriteRecord(BatchFileWriter& out) const override;

private:
    std::string definition_;
};
