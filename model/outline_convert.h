// Outline/code conversion: the WBS and OBS outlines of a project and the RBS outline of the
// resource table derived from the records' codes, or the codes from the outlines. The
// conversions work on a CodedOutline, which the owner of each outline supplies: the model
// for the task outlines of a project, the resource layer for the RBS outline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/code_structure.h"

class ChangeNode;
class DataRecord;
class OutlineList;
class Project;
class String;
struct OutlineNode;

// One outline with the code field of its records, as the conversions see it. Records are
// addressed by their place in the present outline order (0 first).
class CodedOutline {
public:
    virtual ~CodedOutline() = default;
    virtual int32_t RecordCount() const = 0;
    virtual std::string Code(int32_t index) const = 0;
    virtual void SetCode(int32_t index, const std::string& code) = 0;
    virtual uint8_t Level(int32_t index) const = 0;
    // Puts the records in the new order (indexes of the present order) at the levels given;
    // each parent becomes the nearest earlier record one level up.
    virtual void Rebuild(const std::vector<int32_t>& order, const std::vector<uint8_t>& levels) = 0;
    // Undo of what each conversion changes: the outline fields of every record and the ends
    // of the outline, or the code of every record. Called only while undo records.
    virtual void RecordOutlineUndo() = 0;
    virtual void RecordCodeUndo() = 0;
    // The project or table has changes since it was saved.
    virtual void MarkChanged() = 0;
};

// An outline whose nodes and codes are members of its records (tasks in a WBS or OBS outline,
// resources in the RBS outline): the records are walked through the outline's nodes, and the
// undo of every record's fields is taken through the kind's prototype record.
class RecordCodedOutline : public CodedOutline {
public:
    explicit RecordCodedOutline(OutlineList& outline) : outline_(outline) {}
    int32_t RecordCount() const override;
    std::string Code(int32_t index) const override;
    void SetCode(int32_t index, const std::string& code) override;
    uint8_t Level(int32_t index) const override;
    void Rebuild(const std::vector<int32_t>& order, const std::vector<uint8_t>& levels) override;
    void RecordOutlineUndo() override;
    void RecordCodeUndo() override;

protected:
    // The record's node of this outline and its code of this kind.
    virtual OutlineNode& NodeOf(DataRecord& record) const = 0;
    virtual String& CodeOf(DataRecord& record) const = 0;
    // The kind's prototype record; null when there is none (then only the outline's ends are
    // recorded for undo).
    virtual DataRecord* Prototype() const = 0;
    // Reads the records in outline order; a derived constructor calls it.
    void Collect();

private:
    OutlineList& outline_;
    std::vector<DataRecord*> records_;  // in outline order
};

// The WBS or OBS outline of a project's tasks.
class TaskCodedOutline final : public RecordCodedOutline {
public:
    TaskCodedOutline(Project& project, CodeKind kind);
    void MarkChanged() override;

protected:
    OutlineNode& NodeOf(DataRecord& record) const override;
    String& CodeOf(DataRecord& record) const override;
    DataRecord* Prototype() const override;

private:
    Project& project_;
    bool wbs_;
};

enum class ConvertDirection : int16_t { CodeToOutline = 0, OutlineToCode = 1 };

// The conversions themselves (no undo group, no broadcast).
// Sorts the records by their codes (equal codes keep their order) and gives each the level its
// code stands for, relative to the first record's and never more than one deeper than the
// record before.
void DeriveOutlineFromCodes(CodedOutline& outline, const CodeStructure& structure);
// The first record gets the start string and level 1's text; every later one the next code at
// its level after the previous record's code. A full level cannot give a further code: the
// record repeats the previous code. Answers how many records that happened to.
int32_t DeriveCodesFromOutline(CodedOutline& outline, const CodeStructure& structure);

// The ordering of the outline sort commands: two codes by the kind's structure.
int16_t CompareCodesOfKind(CodeKind kind, const char* a, const char* b);

// The resource layer supplies the RBS outline of the resource table; null while it does not.
using RbsOutlineSource = std::unique_ptr<CodedOutline> (*)();
void RegisterRbsCodedOutline(RbsOutlineSource source);

// A whole conversion command of a kind: the undo group, the conversion, the changed mark and
// the broadcast of the kind's change code from the sender. For WBS and OBS it works on the
// active project; false when there is nothing to convert (no active project, no RBS outline).
bool RunCodeConversion(CodeKind kind, ConvertDirection direction, ChangeNode* sender);
