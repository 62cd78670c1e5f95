/*
 * Runs the field services of the record model against a small record type defined here: looking
 * fields up, listing them, comparing and aggregating values, keeping texts unique and following
 * references, lists and filters. SampleRecord supplies storage, descriptors and hooks, and
 * FieldListTest owns the records and links them into the chain that the services walk through
 * First and Next. A fixed list starts from the Anchor record instead, so the fixture points Anchor
 * at its own chain in SetUp and detaches it in TearDown. Preferences and filter services are
 * global state, which TearDown resets so that one test does not affect the next. The last part
 * replaces the filter layer with plain structs to check which fields depend on a filter.
 */
#include "model/field_list.h"

#include "model/formula_descriptor.h"

#include "calendar/date_time.h"
#include "core/international_settings.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "filters/services/filter_services.h"
#include "model/record_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A small record kind of its own: a chain of records with one field of each type the field
// services treat apart.
enum SampleField : int16_t {
    // These values index kSampleNames and the descriptor rows directly, so the three must keep the
    // same order. SampleFieldCount stays last because it sizes both tables.
    NameField,
    CountField,
    AmountField,
    StartField,
    WorkField,
    NoteField,
    CodeAField,
    CodeBField,
    FlagField,
    TotalField,
    ComputedField,
    ParentField,
    ElementsField,
    FollowersField,
    SampleFieldCount
};

// The array is sized by the enum, so a field added there without a name here leaves a null pointer
// that GetFieldName would pass to snprintf. The two code fields carry the names WBS and OBS, which
// the lookup tests search for.
const char* const kSampleNames[SampleFieldCount] = {
    "Task Name", "Count", "Amount", "Start",    "Work",   "Note",     "WBS",
    "OBS",       "Flag",  "Total",  "Computed", "Parent", "Elements", "Followers",
};

// Declared ahead because the descriptors built inside SampleRecord take the address of Anchor,
// while Anchor itself can only be defined once the class is complete.
class SampleRecord;
SampleRecord& Anchor();

// Hooks such as the prototypes, the seed and the formula table simply return public members, so a
// test changes a record's behaviour by assigning a member. In a full model these would be shared
// by a kind; here each record has its own, and a test that needs a shared value sets it on every
// record concerned.
class SampleRecord : public DataRecord {
public:
    String name;
    int16_t count = 0;
    double amount = 0.0;
    // -1 stands for no date, and is what a new record starts with.
    DateTime start = -1;
    int32_t work = 0;
    char note[256] = {};
    String codeA;
    String codeB;
    int16_t flag = 0;
    int32_t total = 0;
    DataRecord* parent = nullptr;
    DataRecord* elements = nullptr;
    SampleRecord* next = nullptr;
    // Points at the fixture's head pointer rather than at a record, so First gives the current
    // start of the chain even when it is filled later. A record with no head has no First.
    SampleRecord** head = nullptr;
    SampleRecord* defaultPrototype = nullptr;
    SampleRecord* templatePrototype = nullptr;
    // Null means the record has no seed. Otherwise it points at a literal set by a test or into
    // keptSeed, so it never owns its text.
    const char* seed = nullptr;
    std::string keptSeed;
    FormulaTable* formulas = nullptr;
    FilterList* filterList = nullptr;

    int16_t BuiltInFieldCount() const override { return SampleFieldCount; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return Descriptors()[std::size_t(index)]; }
    const char* FieldNameText(int16_t index) override { return kSampleNames[index]; }
    void GetFieldName(int16_t index, char* buffer) override
    {
        std::snprintf(buffer, kFieldNameBuffer, "%s", kSampleNames[index]);
    }
    DataRecord* Next(bool) const override { return next; }
    DataRecord* First(bool) const override { return head ? *head : nullptr; }
    DataRecord* DefaultPrototype() const override { return defaultPrototype; }
    const char* UniqueSeed() const override { return seed; }
    void SetUniqueSeed(const char* text) override
    {
        // The text is copied before seed is pointed at it: the assignment may move the string's
        // storage, so a pointer taken earlier could dangle.
        keptSeed = text;
        seed = keptSeed.c_str();
    }
    DataRecord* TemplatePrototype() const override { return templatePrototype; }
    FormulaTable* GetFormulaTable() const override { return formulas; }
    FilterList* GetFilterList() const override { return filterList; }
    const FieldLocatorTable& FieldOffsetTable() const override
    {
        static FieldLocatorTable table;
        // The table is shared by all sample records and filled on the first call. That works
        // because FieldOffset answers by index alone and does not look at the state of the record
        // asked.
        if (table.Count() == 0)
            BuildFieldOffsetTable(table);
        return table;
    }
    // Gives a function that finds a field's storage in whichever record it is handed, not an
    // address in this record. A null result means the field has no storage: Computed gets its
    // value from a handler and Followers from a walk over other records.
    FieldLocator FieldOffset(int16_t index) const override
    {
        switch (index) {
        case NameField:
            return [](DataRecord& r) -> void* { return &Self(r).name; };
        case CountField:
            return [](DataRecord& r) -> void* { return &Self(r).count; };
        case AmountField:
            return [](DataRecord& r) -> void* { return &Self(r).amount; };
        case StartField:
            return [](DataRecord& r) -> void* { return &Self(r).start; };
        case WorkField:
            return [](DataRecord& r) -> void* { return &Self(r).work; };
        case NoteField:
            // The note is an array, so its name already gives the address of the first character.
            return [](DataRecord& r) -> void* { return Self(r).note; };
        case CodeAField:
            return [](DataRecord& r) -> void* { return &Self(r).codeA; };
        case CodeBField:
            return [](DataRecord& r) -> void* { return &Self(r).codeB; };
        case FlagField:
            return [](DataRecord& r) -> void* { return &Self(r).flag; };
        case TotalField:
            return [](DataRecord& r) -> void* { return &Self(r).total; };
        case ParentField:
            return [](DataRecord& r) -> void* { return &Self(r).parent; };
        case ElementsField:
            return [](DataRecord& r) -> void* { return &Self(r).elements; };
        default:
            return nullptr;
        }
    }

private:
    // The cast is unchecked, so a locator may be applied to a SampleRecord and to no other kind of
    // record.
    static SampleRecord& Self(DataRecord& r) { return static_cast<SampleRecord&>(r); }

    static const std::vector<FieldDescriptor>& Descriptors()
    {
        // Built once, on the first request, and left unchanged afterwards, since BuiltInDescriptor
        // hands out references into this vector.
        static const std::vector<FieldDescriptor> descriptors = [] {
            struct Row {
                int16_t type;
                uint16_t flags;
            };
            // One row per field in enum order. Amount and Flag are the two read-only rows, which
            // is why lists that exclude read-only fields hold 12 of the 14; Task Name is the one
            // Unique row.
            const Row rows[SampleFieldCount] = {
                {LongText, FieldFlag::Unique},
                {Integer, 0},
                {Decimal, FieldFlag::ReadOnly},
                {Date, 0},
                {Duration, 0},
                {Text, 0},
                {LongText, FieldFlag::CodeField},
                {LongText, FieldFlag::CodeField},
                {YesNo, FieldFlag::ReadOnly},
                {Long, 0},
                {Decimal, 0},
                {RecordRef, 0},
                {RecordList, 0},
                {FixedList, 0},
            };
            std::vector<FieldDescriptor> out;
            for (int16_t i = 0; i < SampleFieldCount; ++i) {
                FieldDescriptorSetup descriptorSetup;
                descriptorSetup.fieldId = uint16_t(i);
                descriptorSetup.type = rows[i].type;
                descriptorSetup.flags = rows[i].flags;
                // References and lists are read through the name of the record they reach, so
                // comparing Parent with a text compares the parent's Task Name.
                if (i == ParentField || i == ElementsField || i == FollowersField)
                    descriptorSetup.refField = NameField;
                if (i == FollowersField) {
                    // Followers is not stored. Its members are the records in the anchor's chain
                    // whose Parent is the record being asked, so a record gains a follower when
                    // another record's parent is set to it.
                    descriptorSetup.fixedRecord = reinterpret_cast<DataRecord*>(&Anchor());
                    descriptorSetup.refField2 = ParentField;
                }
                if (i == FlagField)
                    descriptorSetup.choiceHandler = [](DataRecord&, FieldChoiceList& list) { FillYesNoListBox(list); };
                // The handler reports its value as unavailable for every record, which gives the
                // tests a field that has a type but never a value to compare or sum.
                if (i == ComputedField)
                    descriptorSetup.valueHandler = [](DataRecord&) { return FieldValue::At(UnavailableValue); };
                out.emplace_back(descriptorSetup);
                // The handler travels in the setup, while the kind bit that announces it is added
                // to the descriptor already stored in the vector.
                if (descriptorSetup.valueHandler)
                    out.back().kind |= FieldKind::HasValueHandler;
            }
            return out;
        }();
        return descriptors;
    }
};

// The record whose list a FixedList field walks: its First is the chain of the test.
SampleRecord& Anchor()
{
    // A single instance lives for the whole run because the descriptors keep its address. Between
    // tests just its head changes.
    static SampleRecord anchor;
    return anchor;
}

// Collects the strings a list is filled with, in the order they arrive, so a test can check both
// content and order.
class Names : public FieldChoiceList {
public:
    void Clear() override { texts.clear(); }
    void AddString(const char* text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class FieldListTest : public ::testing::Test {
protected:
    // Takes the address of head_, not its value, because no record exists yet; records added later
    // are then reached through the anchor as well.
    void SetUp() override { Anchor().head = &head_; }
    void TearDown() override
    {
        // head_ disappears with the fixture while the anchor lives on, so the link must be cut
        // here. The preferences pointer may likewise refer to a local variable of a test that has
        // already returned.
        Anchor().head = nullptr;
        GetFrameServices().globalPreferences = nullptr;
        GetFilterServices() = FilterServices{};
    }

    // A record outside the sheet chain, as the elements of a list are.
    SampleRecord& Loose(const char* name)
    {
        // Each record has its own allocation, so the references handed to tests stay valid when
        // the vector grows. It gets no head, which keeps it out of walks over the chain.
        records_.push_back(std::make_unique<SampleRecord>());
        records_.back()->name = name;
        return *records_.back();
    }

    // Appends to the end of the chain, so the order of the calls is the sheet order that lookups
    // and fixed lists are checked against.
    SampleRecord& Add(const char* name, int16_t count = 0, double amount = 0.0)
    {
        records_.push_back(std::make_unique<SampleRecord>());
        SampleRecord& r = *records_.back();
        r.name = name;
        r.count = count;
        r.amount = amount;
        r.head = &head_;
        // last_ is null until the first record is in, so the empty chain has to be told apart
        // before last_ is followed.
        if (!head_)
            head_ = &r;
        else
            last_->next = &r;
        last_ = &r;
        return r;
    }

    SampleRecord* head_ = nullptr;
    SampleRecord* last_ = nullptr;
    std::vector<std::unique_ptr<SampleRecord>> records_;
};

TEST_F(FieldListTest, FieldsAreFoundByNameWithoutRegardToCase)
{
    SampleRecord& r = Add("A");
    EXPECT_EQ(FindFieldByName(r, "task name"), NameField);
    EXPECT_EQ(FindFieldByName(r, "TOTAL"), TotalField);
    // A name has to match as a whole: "Tota" does not find Total, and an empty name finds nothing.
    EXPECT_EQ(FindFieldByName(r, "Tota"), -1);
    EXPECT_EQ(FindFieldByName(r, ""), -1);
    // The count says how much of the text is the name. Four characters of "workload" give "work",
    // which is a field; five give "workl", which is none. A count beyond the end of the text, as
    // with "wbs" and 10, takes the text that is there.
    EXPECT_EQ(FindFieldByNamePrefix(r, "workload", 4), WorkField);
    EXPECT_EQ(FindFieldByNamePrefix(r, "wbs code", 3), CodeAField);
    EXPECT_EQ(FindFieldByNamePrefix(r, "wbs", 10), CodeAField);
    EXPECT_EQ(FindFieldByNamePrefix(r, "workload", 5), -1);
    // Among the built-in and formula fields alone.
    EXPECT_EQ(FindFixedFieldByName(r, "task name"), NameField);
    EXPECT_EQ(FindFixedFieldByName(r, "TOTAL"), TotalField);
    EXPECT_EQ(FindFixedFieldByName(r, "Tota"), -1);
    EXPECT_EQ(FindFixedFieldByName(r, ""), -1);
    EXPECT_EQ(FindFixedFieldByName(r, nullptr), -1);
}

TEST_F(FieldListTest, ListsLeaveOutExcludedFields)
{
    SampleRecord& r = Add("A");
    Names all;
    // The last argument is a mask of flags to leave out, so 0 lists all fields, and the result is
    // the number of entries.
    EXPECT_EQ(FillFieldListBox(r, all, 0), SampleFieldCount);
    EXPECT_EQ(all.texts.size(), std::size_t(SampleFieldCount));
    Names writable;
    FillFieldListBox(r, writable, FieldFlag::ReadOnly);
    EXPECT_EQ(writable.texts, (std::vector<std::string>{"Task Name", "Count", "Start", "Work", "Note", "WBS", "OBS",
                                                        "Total", "Computed", "Parent", "Elements", "Followers"}));

    // Counted from 1 among the fields left in.
    EXPECT_EQ(ListedFieldAt(r, 1, FieldFlag::ReadOnly), NameField);
    // With Amount left out the third entry is Start, after Task Name and Count; with nothing left
    // out the third is Amount. A position is therefore meaningful only together with the mask that
    // produced the list.
    EXPECT_EQ(ListedFieldAt(r, 3, FieldFlag::ReadOnly), StartField);
    EXPECT_EQ(ListedFieldAt(r, 3, 0), AmountField);
    EXPECT_EQ(ListedFieldAt(r, 12, FieldFlag::ReadOnly), FollowersField);
    // Twelve fields remain, so 13 is past the end. Position 0 is refused too, since counting
    // starts at 1.
    EXPECT_EQ(ListedFieldAt(r, 13, FieldFlag::ReadOnly), -1);
    EXPECT_EQ(ListedFieldAt(r, 0, 0), -1);
    EXPECT_EQ(ListedFieldPosition(r, StartField, FieldFlag::ReadOnly), 3);
    EXPECT_EQ(ListedFieldPosition(r, StartField, 0), 4);
    EXPECT_EQ(ListedFieldPosition(r, NameField, 0), 1);
    // The two lookups must undo each other for each listed position, or a choice made in a list
    // box would lead back to a different field.
    for (int16_t n = 1; n <= 12; ++n)
        EXPECT_EQ(ListedFieldPosition(r, ListedFieldAt(r, n, FieldFlag::ReadOnly), FieldFlag::ReadOnly), n);

    const FieldPredicate longTexts = [](DataRecord& rec, int16_t index) { return rec.FieldTypeOf(index) == LongText; };
    Names texts;
    FillFieldListBoxIf(r, texts, longTexts);
    EXPECT_EQ(texts.texts, (std::vector<std::string>{"Task Name", "WBS", "OBS"}));
    EXPECT_EQ(ListedFieldAtIf(r, 2, longTexts), CodeAField);
    EXPECT_EQ(ListedFieldPositionIf(r, CodeBField, longTexts), 3);
}

TEST_F(FieldListTest, YesNoChoices)
{
    Names list;
    FillYesNoListBox(list);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"No", "Yes"}));
    SampleRecord& r = Add("A");
    Names none;
    FillChoiceList(r, CountField, none);  // no choice handler: nothing
    EXPECT_TRUE(none.texts.empty());
    Names flags;
    FillChoiceList(r, FlagField, flags);
    EXPECT_EQ(flags.texts, (std::vector<std::string>{"No", "Yes"}));
}

TEST_F(FieldListTest, CompatibleFields)
{
    SampleRecord& r = Add("A");
    r.parent = &Add("B");  // references are typed by the field they reach
    struct Case {
        int16_t a, b;
        bool compatible;
    };
    const std::vector<Case> cases = {
        {CodeAField, CodeBField, true},   // two code fields
        {WorkField, AmountField, false},  // a duration and a decimal
        {CountField, AmountField, true},  // an integer and a decimal
        {CountField, TotalField, true},
        {CountField, CountField, false},  // a field and itself
        {NoteField, NoteField, false},
        {NoteField, NameField, false},  // a Text on either side
        {NameField, CodeAField, true},  // two LongTexts
        {StartField, WorkField, false},
        {AmountField, ComputedField, true},
        {ElementsField, NameField, false},  // a list on either side
        {NameField, FollowersField, false},
        {ParentField, NameField, true},  // a reference counts as the field it reaches
        {ParentField, CountField, false},
    };
    for (const Case& c : cases) {
        // Each pair is tried in both orders, because compatibility must not depend on which field
        // is named first.
        EXPECT_EQ(AreFieldsCompatible(r, c.a, c.b), c.compatible) << c.a << " with " << c.b;
        EXPECT_EQ(AreFieldsCompatible(r, c.b, c.a), c.a != c.b && c.compatible) << c.b << " with " << c.a;
    }
    EXPECT_EQ(CountCompatibleFields(r, CountField), 3);  // Amount, Total, Computed
    Names list;
    // The result follows field order and leaves out the field itself. Parent appears because it
    // counts as the long text it reaches.
    FillCompatibleFieldListBox(r, CodeAField, list);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"Task Name", "OBS", "Parent"}));
}

TEST_F(FieldListTest, ComparingValues)
{
    GlobalPreferences preferences;
    // Date comparison depends on these preferences: while timeWithDate is not set, 8:00 and 17:00
    // on one day are equal, and once it is set the earlier time comes first. A missing date sorts
    // before any date, and two missing dates are equal.
    GetFrameServices().globalPreferences = &preferences;
    SampleRecord& r = Add("Alpha");
    const DateTime morning = MakeDateTime(1994, 3, 15, 8, 0);
    const DateTime evening = MakeDateTime(1994, 3, 15, 17, 0);
    const DateTime none = -1;
    EXPECT_EQ(CompareValue(r, StartField, &none, &morning, 0, 0), -1);
    EXPECT_EQ(CompareValue(r, StartField, &morning, &none, 0, 0), 1);
    EXPECT_EQ(CompareValue(r, StartField, &none, &none, 0, 0), 0);
    EXPECT_EQ(CompareValue(r, StartField, &morning, &evening, 0, 0), 0);  // the same day
    preferences.timeWithDate = 1;
    EXPECT_EQ(CompareValue(r, StartField, &morning, &evening, 0, 0), -1);

    const int16_t two = 2, five = 5;
    EXPECT_EQ(CompareValue(r, CountField, &two, &five, 0, 0), -1);
    EXPECT_EQ(CompareValue(r, CountField, &five, &two, 0, 0), 1);
    const int32_t big = 2000000000, small = -2000000000;
    // The difference would be 4000000000, beyond the 2147483647 a 32-bit integer holds, so a
    // comparison by subtraction could give the wrong sign.
    EXPECT_EQ(CompareValue(r, WorkField, &big, &small, 0, 0), 1);  // no overflow of the difference
    const double x = 1.5, y = 1.25;
    EXPECT_EQ(CompareValue(r, AmountField, &x, &y, 0, 0), 1);
    EXPECT_EQ(CompareValue(r, NoteField, "abc", "abd", 0, 0), -1);
    EXPECT_EQ(CompareValue(r, NoteField, "abc", "ABC", 0, 0), 1);  // case counts
    // A missing value on either side gives the separate unordered result, so callers must not read
    // it as less or greater.
    EXPECT_EQ(CompareValue(r, CountField, UnavailableValue, &two, 0, 0), kUnorderedComparison);
    EXPECT_EQ(CompareValue(r, CountField, &two, UnavailableValue, 0, 0), kUnorderedComparison);
}

TEST_F(FieldListTest, ReferencesCompareByRecordOrByStoredBytes)
{
    SampleRecord& boss = Add("Boss");
    SampleRecord& other = Add("Other");
    SampleRecord& r = Add("Worker");
    r.parent = &boss;
    // The form of the second value depends on the mode: an exact comparison takes the record
    // itself, while a byte comparison takes the address of a pointer to it, as the field stores
    // it.
    EXPECT_EQ(CompareValue(r, ParentField, &r.parent, &boss, 0, kCompareExact), 0);
    EXPECT_NE(CompareValue(r, ParentField, &r.parent, &other, 0, kCompareExact), 0);
    DataRecord* same = &boss;
    DataRecord* different = &other;
    EXPECT_EQ(CompareValue(r, ParentField, &r.parent, &same, 0, kCompareBytes), 0);
    EXPECT_NE(CompareValue(r, ParentField, &r.parent, &different, 0, kCompareBytes), 0);
    EXPECT_EQ(FindRecordByValue(r, ParentField, &boss), &r);
    EXPECT_EQ(FindRecordByValue(r, ParentField, &other), nullptr);
}

TEST_F(FieldListTest, LongTextsAreMatchedAsPatternsOnlyWhenAsked)
{
    SampleRecord& r = Add("Alpha");
    const struct {
        const char* other;
        int16_t exact;
        int16_t pattern;
    } cases[] = {
        {"Alpha", 0, 0}, {"Alp*", 1, 0}, {"A?pha", 1, 0}, {"alpha", -1, -1}, {"Beta", -1, -1}, {"*", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareValue(r, NameField, &r.name, c.other, 0, kCompareExact), c.exact) << c.other;
        EXPECT_EQ(CompareValue(r, NameField, &r.name, c.other, 0, kComparePattern), c.pattern) << c.other;
    }
    // Lookups and uniqueness take the typed text as it stands.
    Add("A*");
    EXPECT_EQ(FindRecordByValue(r, NameField, "Alp*"), nullptr);
    // Read as a pattern, "A*" would match Alpha, which comes first in the chain, and the wrong
    // record would be found.
    EXPECT_EQ(FindRecordByValue(r, NameField, "A*"), records_[1].get());
    EXPECT_EQ(CheckUnique(*records_[1], NameField, "A*"), 0);
    EXPECT_EQ(CheckUnique(*records_[1], NameField, "Alpha"), FieldMessage::MustBeUnique);
    EXPECT_EQ(CheckUnique(r, NameField, "Alpha"), 0);  // the record itself does not count
}

TEST_F(FieldListTest, ComparingRecords)
{
    SampleRecord& a = Add("Alpha", 3, 2.5);
    SampleRecord& b = Add("Beta", 7, 2.5);
    a.start = MakeDateTime(1994, 3, 15);
    b.start = -1;
    EXPECT_EQ(CompareRecords(a, CountField, b), -1);
    // The order of far-apart integers keeps its sign.
    a.count = 30000;
    b.count = -30000;
    // 30000 minus -30000 is 60000, which would become -5536 in 16 bits and reverse the order.
    EXPECT_EQ(CompareRecords(a, CountField, b), 1);
    EXPECT_EQ(CompareRecords(b, CountField, a), -1);
    a.count = 3;
    b.count = 7;
    EXPECT_GT(CompareRecords(b, CountField, a), 0);
    EXPECT_EQ(CompareRecords(a, AmountField, b), 0);
    EXPECT_LT(CompareRecords(a, NameField, b), 0);
    EXPECT_GT(CompareRecords(a, StartField, b), 0);
    // Both sides are unavailable here, and that is still unordered rather than equal.
    EXPECT_EQ(CompareRecords(a, ComputedField, b), kUnorderedComparison);
    std::snprintf(a.note, sizeof a.note, "same");
    std::snprintf(b.note, sizeof b.note, "same");
    EXPECT_EQ(CompareRecords(a, NoteField, b), 0);
}

TEST_F(FieldListTest, FindingRecordsByValueAndText)
{
    SampleRecord& a = Add("Alpha", 3);
    SampleRecord& b = Add("Beta", 7);
    Add("Gamma", 7);
    const int16_t seven = 7, nine = 9;
    // Beta and Gamma both hold 7, so this shows that the walk stops at the first match.
    EXPECT_EQ(FindRecordByValue(a, CountField, &seven), &b);  // the first in sheet order
    EXPECT_EQ(FindRecordByValue(a, CountField, &nine), nullptr);
    EXPECT_EQ(FindRecordByFieldText(a, NameField, "Beta"), &b);
    EXPECT_EQ(FindRecordByFieldText(a, NameField, "beta"), nullptr);
    EXPECT_EQ(FindRecordByFieldText(a, CountField, "3"), &a);
}

TEST_F(FieldListTest, Uniqueness)
{
    SampleRecord& a = Add("Alpha");
    SampleRecord& b = Add("Beta");
    EXPECT_TRUE(IsValueUnique(a, NameField));
    b.name = "Alpha";
    EXPECT_FALSE(IsValueUnique(a, NameField));
    // A duplicate is reported from either record, not just from the one changed last.
    EXPECT_FALSE(IsValueUnique(b, NameField));

    // Without a seed, random identifiers until one is free.
    MakeFieldUnique(b, NameField);
    EXPECT_TRUE(IsValueUnique(b, NameField));
    EXPECT_EQ(b.name.Length(), 7);

    // With a seed, the seed advanced as a base-32 number: ...9V becomes ...A0, and a value
    // taken already is passed over.
    SampleRecord& c = Add("X");
    a.name = "0000AA0";
    // Digits run from 0 to 9 and then A to V, so V is the highest. Advancing 9V turns V into 0 and
    // carries 1 into the 9, giving A0. The other record's "0000AA0" is a different, longer text
    // and does not block it.
    c.seed = "00009V";
    MakeFieldUnique(c, NameField);
    EXPECT_STREQ(c.name.Text(), "0000A0");
    a.name = "0000A1";
    c.seed = "0000A0";
    MakeFieldUnique(c, NameField);
    EXPECT_STREQ(c.name.Text(), "0000A2");

    // Only Unique LongText fields are made unique.
    b.codeA = "same";
    c.codeA = "same";
    // Code fields lack the Unique flag, so the duplicate is left as it is.
    MakeFieldUnique(c, CodeAField);
    EXPECT_STREQ(c.codeA.Text(), "same");
}

TEST_F(FieldListTest, Aggregates)
{
    // No records: 0 for every operation.
    for (int16_t op = 0; op <= 4; ++op)
        EXPECT_DOUBLE_EQ(AggregateField(nullptr, CountField, op), 0.0) << op;

    SampleRecord& a = Add("A", 12000);
    Add("B", 15000);
    Add("C", 11000);
    // 12000 + 15000 + 11000 is 38000, more than the 32767 the field's own 16-bit type can hold, so
    // the sum has to be kept in a wider type.
    EXPECT_DOUBLE_EQ(AggregateField(&a, CountField, kAggregateSum), 38000.0);
    EXPECT_NEAR(AggregateField(&a, CountField, kAggregateAverage), 38000.0 / 3, 1e-9);
    // Values beyond +-9999999 and all of one sign give their true extremes.
    a.amount = 2e7;
    records_[1]->amount = 3e7;
    records_[2]->amount = 4e7;
    EXPECT_DOUBLE_EQ(AggregateField(&a, AmountField, kAggregateMinimum), 2e7);
    a.amount = -2e7;
    records_[1]->amount = -3e7;
    records_[2]->amount = -4e7;
    EXPECT_DOUBLE_EQ(AggregateField(&a, AmountField, kAggregateMaximum), -2e7);
    // An operation number that is not known gives 0, even though there are records to work on.
    EXPECT_DOUBLE_EQ(AggregateField(&a, AmountField, 9), 0.0);

    // The walk ends at the kind's default prototype.
    SampleRecord& prototype = Add("Prototype", 1000);
    Add("After", 5);
    // Set on every record, so the end of the walk is known whichever record is asked. The
    // prototype's 1000 and the 5 behind it stay out of the sum, and a walk that starts at the
    // prototype covers nothing and gives 0.
    for (auto& r : records_)
        r->defaultPrototype = &prototype;
    EXPECT_DOUBLE_EQ(AggregateField(&a, CountField, kAggregateSum), 38000.0);
    EXPECT_DOUBLE_EQ(AggregateField(&prototype, CountField, kAggregateSum), 0.0);
    EXPECT_DOUBLE_EQ(AggregateField(&prototype, CountField, kAggregateMaximum), 0.0);
}

TEST_F(FieldListTest, FieldsAsReal)
{
    SampleRecord& a = Add("A", -4, 2.75);
    a.start = 1440;
    a.work = 480;
    a.flag = 1;
    a.total = 100000;
    // Dates and durations come out as their stored numbers, without scaling. Texts and unavailable
    // values give 0, so a caller can't tell them from a real zero by the result alone.
    EXPECT_DOUBLE_EQ(FieldAsReal(a, CountField), -4.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, AmountField), 2.75);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, StartField), 1440.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, WorkField), 480.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, FlagField), 1.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, TotalField), 100000.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, NameField), 0.0);
    EXPECT_DOUBLE_EQ(FieldAsReal(a, ComputedField), 0.0);
}

TEST_F(FieldListTest, ComparingTwoFieldsOfOneRecord)
{
    SampleRecord& boss = Add("Beta", 4, 4.0);
    SampleRecord& r = Add("Alpha", 4, 4.5);
    r.parent = &boss;
    // The integer 4 is compared with 4.5 as a real number; cutting 4.5 down to an integer would
    // make the two equal.
    EXPECT_EQ(CompareFields(r, CountField, AmountField), -1);
    EXPECT_EQ(CompareFields(r, AmountField, CountField), 1);
    EXPECT_EQ(CompareFields(boss, CountField, AmountField), 0);
    EXPECT_EQ(CompareFields(r, NameField, ParentField), -1);  // "Alpha" and the parent's "Beta"
    EXPECT_EQ(CompareFields(r, ParentField, NameField), 1);
    r.parent = nullptr;
    // With no parent there is no name to compare, which gives the unordered result instead of
    // treating the reference as an empty text.
    EXPECT_EQ(CompareFields(r, NameField, ParentField), kUnorderedComparison);

    // Dates: exactly one side without a date is unordered.
    r.start = -1;
    r.total = 5;
    EXPECT_EQ(CompareFields(r, StartField, TotalField), kUnorderedComparison);
    r.start = 10;
    EXPECT_EQ(CompareFields(r, StartField, TotalField), 1);
}

TEST_F(FieldListTest, ComparingThroughReferencesAndLists)
{
    SampleRecord& boss = Add("Boss");
    SampleRecord& r = Add("Worker");
    r.parent = &boss;
    EXPECT_EQ(CompareThroughField(r, ParentField, "Boss", 0), 0);
    EXPECT_EQ(CompareThroughField(r, ParentField, "Zed", 0), -1);
    // A reference that holds no record is unordered, unlike an empty list, which gives -1 further
    // down.
    EXPECT_EQ(CompareThroughField(boss, ParentField, "Boss", 0), kUnorderedComparison);

    // A list gives the first result that is 0 or the stop result, else the last one.
    SampleRecord& first = Loose("Bravo");
    SampleRecord& second = Loose("Delta");
    first.next = &second;
    r.elements = &first;
    // 99 is a stop result that no element gives here, so the walk passes Bravo, which is less, and
    // ends on the match at Delta. With -1 as the stop result it would have ended at Bravo.
    EXPECT_EQ(CompareThroughField(r, ElementsField, "Delta", 99), 0);
    EXPECT_EQ(CompareThroughField(r, ElementsField, "Charlie", -1), -1);   // stops at Bravo
    EXPECT_EQ(CompareThroughField(r, ElementsField, "Charlie", 99), 1);    // ends at Delta
    EXPECT_EQ(CompareThroughField(boss, ElementsField, "Bravo", 99), -1);  // an empty list

    // A reference holding a record elsewhere makes the value taken there.
    EXPECT_EQ(CheckUnique(boss, ParentField, "Boss"), FieldMessage::MustBeUnique);
    EXPECT_EQ(CheckUnique(boss, ParentField, "Other"), 0);
}

TEST_F(FieldListTest, FixedListMembersPointAtTheRecord)
{
    SampleRecord& boss = Add("Boss");
    SampleRecord& a = Add("A");
    SampleRecord& b = Add("B");
    SampleRecord& c = Add("C");
    a.parent = &boss;
    c.parent = &boss;
    b.parent = &a;
    std::vector<DataRecord*> members;
    FixedListMembers(boss, members, FollowersField);
    // Members come in chain order and reach one level down: B has A as its parent, so it is no
    // follower of Boss.
    EXPECT_EQ(members, (std::vector<DataRecord*>{&a, &c}));
    members.clear();
    FixedListMembers(b, members, FollowersField);
    EXPECT_TRUE(members.empty());
    // The walk for Boss meets A first, which gives -1, and then C, which gives 0 and ends it.
    EXPECT_EQ(CompareThroughField(boss, FollowersField, "C", 99), 0);
}

// A fixed list's text holds the members that fit a field text, in their order, whether the
// walk over the records stops when the text is full or not.
TEST_F(FieldListTest, AFixedListsTextHoldsTheMembersThatFit)
{
    SampleRecord& boss = Add("Boss");
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        names.push_back("Follower " + std::to_string(i));
        Add(names.back().c_str()).parent = &boss;
    }
    // Builds the expected text with whole names only. The first name that would reach the limit
    // ends it, so no name is cut and no later, shorter one is squeezed in.
    std::string expected;
    for (const std::string& name : names) {
        const std::string longer = expected.empty() ? name : expected + GetListSeparator() + name;
        if (longer.size() >= std::size_t(kFieldTextChars))
            break;
        expected = longer;
    }
    char text[kFieldTextBuffer];
    boss.FieldText(FollowersField, text, 0);
    EXPECT_EQ(std::string(text), expected);
    EXPECT_GT(expected.size(), 240u) << "the text is full";

    int visited = 0;
    // The visitor returns false on its third call, which ends the walk. The overall result is
    // still true: it tells that members were found, not that all were visited.
    EXPECT_TRUE(VisitFixedListMembers(boss, FollowersField, [&visited](DataRecord&) { return ++visited < 3; }));
    EXPECT_EQ(visited, 3) << "the walk stops when told";
    EXPECT_FALSE(VisitFixedListMembers(boss, NameField, [](DataRecord&) { return true; })) << "no fixed list";
    // This record joins the same chain but has no parent, so the text of Boss must come out
    // unchanged afterwards.
    SampleRecord& alone = Add("Alone");
    EXPECT_FALSE(VisitFixedListMembers(alone, FollowersField, [](DataRecord&) { return true; })) << "no member";
    boss.FieldText(FollowersField, text, 0);
    EXPECT_EQ(std::string(text), expected);
}

TEST_F(FieldListTest, FiltersThroughFields)
{
    // Static, so the lambda below can use the list without capturing it. It is assigned afresh on
    // the next line, because a static keeps its contents if the test is run again.
    static std::vector<std::string> passing;
    passing = {"Boss", "Bravo", "Delta"};
    // Decides by record name and ignores the filter, which is why the checks below can pass null
    // for it.
    GetFilterServices().matches = [](Filter*, DataRecord* record) {
        const std::string name = static_cast<SampleRecord*>(record)->name.Text();
        return std::find(passing.begin(), passing.end(), name) != passing.end();
    };
    SampleRecord& boss = Add("Boss");
    SampleRecord& r = Add("Worker");
    r.parent = &boss;
    SampleRecord& first = Loose("Bravo");
    SampleRecord& second = Loose("Delta");
    first.next = &second;
    r.elements = &first;
    EXPECT_FALSE(PassesFilterThroughField(r, NameField, nullptr));
    EXPECT_TRUE(PassesFilterThroughField(boss, NameField, nullptr));
    EXPECT_TRUE(PassesFilterThroughField(r, ParentField, nullptr));
    EXPECT_FALSE(PassesFilterThroughField(boss, ParentField, nullptr));  // no record reached
    EXPECT_TRUE(PassesFilterThroughField(r, ElementsField, nullptr));
    EXPECT_TRUE(PassesFilterThroughField(boss, ElementsField, nullptr));  // an empty list passes
    // Removes Delta, so Bravo alone still passes. The list now fails, which shows that all its
    // elements have to pass, not just one.
    passing.pop_back();
    EXPECT_FALSE(PassesFilterThroughField(r, ElementsField, nullptr));
}

TEST_F(FieldListTest, WithoutAFilterLayerEveryRecordPassesThroughAField)
{
    SampleRecord& boss = Add("Boss");
    SampleRecord& r = Add("Worker");
    r.parent = &boss;
    SampleRecord& first = Loose("Bravo");
    r.elements = &first;
    // No matches function is registered here, so even a named filter layer call has nothing to
    // refuse with, and a plain field, a reference and a list all let the record through.
    for (const int16_t field : {NameField, ParentField, ElementsField})
        EXPECT_TRUE(PassesFilterThroughField(r, field, nullptr)) << "field " << field;
}

// ---- The seed of unique texts ----

TEST_F(FieldListTest, MadeUniqueTextsMoveTheSeedOn)
{
    SampleRecord& a = Add("0000A0");
    SampleRecord& b = Add("B");
    SampleRecord& c = Add("C");
    b.seed = "00009V";
    MakeFieldUnique(b, NameField);
    // 0000A0 is taken, so the seed moves past it; the kind keeps the seed reached.
    EXPECT_STREQ(b.name.Text(), "0000A1");
    EXPECT_STREQ(b.seed, "0000A1");
    // Passes the seed on by hand, as each sample record holds its own. It points into b's string
    // until the next call stores a separate copy in c.
    c.seed = b.seed;
    MakeFieldUnique(c, NameField);
    EXPECT_STREQ(c.name.Text(), "0000A2");
    EXPECT_STREQ(c.seed, "0000A2");
    // A blank seed starts from a random identifier, then is kept.
    a.seed = "";
    MakeFieldUnique(a, NameField);
    EXPECT_EQ(a.name.Length(), 7);
    EXPECT_STREQ(a.seed, a.name.Text());
}

TEST_F(FieldListTest, AcceptedTextsRaiseTheSeed)
{
    SampleRecord& a = Add("Alpha");
    SampleRecord& b = Add("Beta");
    struct Case {
        const char* seed;
        const char* typed;
        uint16_t message;
        const char* seedAfter;
    };
    // Typed texts are checked but not stored, so the names stay Alpha and Beta and just the seed
    // varies between rows. "00001" is below "0000B5" because the fifth character, 1, sorts before
    // B. A raised seed takes the text as typed, lower case included.
    const Case cases[] = {
        {"0000A1", "0000b5", 0, "0000b5"},                          // above, without regard to case
        {"0000B5", "0000b5", 0, "0000b5"},                          // equal counts as at or below
        {"0000B5", "00001", 0, "0000B5"},                           // below: the seed stays
        {"0000A1", "Alpha", FieldMessage::MustBeUnique, "0000A1"},  // refused: the seed stays
        {"", "Zed", 0, "Zed"},                                      // a blank seed is below anything
    };
    for (const Case& c : cases) {
        b.keptSeed = c.seed;
        // Assigning keptSeed may move its storage, so seed is pointed at it again for each row.
        b.seed = b.keptSeed.c_str();
        EXPECT_EQ(CheckUnique(b, NameField, c.typed), c.message) << c.typed;
        EXPECT_STREQ(b.seed, c.seedAfter) << c.typed;
    }
    // The template prototype checks without moving the seed; a kind without one has none.
    b.templatePrototype = &b;
    b.keptSeed = "0000A1";
    b.seed = b.keptSeed.c_str();
    EXPECT_EQ(CheckUnique(b, NameField, "ZZZ"), 0);
    EXPECT_STREQ(b.seed, "0000A1");
    EXPECT_EQ(CheckUnique(a, NameField, "ZZZ"), 0);
    EXPECT_EQ(a.seed, nullptr);
    // Only texts move the seed: a unique field of another type leaves it.
    b.templatePrototype = nullptr;
    const int16_t count = 7;
    EXPECT_EQ(CheckUnique(b, CountField, &count), 0);
    EXPECT_STREQ(b.seed, "0000A1");
}

// ---- Fields that use a filter ----

// Filters and compiled formulas of the test: each uses the filters listed.
struct TestFilter {
    uint16_t number;
    bool builtIn;
    std::vector<const TestFilter*> uses;
};
struct TestFormula {
    std::vector<const TestFilter*> uses;
};
struct TestFilterList {
    std::vector<TestFilter*> filters;
};

// The result is a handle to pass around and must not be read as a real Filter; AsTest is the way
// back.
Filter* AsFilter(TestFilter& f) { return reinterpret_cast<Filter*>(&f); }
const TestFilter* AsTest(const Filter* f) { return reinterpret_cast<const TestFilter*>(f); }
const TestFilterList* AsTestList(const FilterList* l) { return reinterpret_cast<const TestFilterList*>(l); }

// Follows uses to any depth and does not remember where it has been, so the filters must not use
// each other in a circle. For lateCostly and late it goes through lateOrCritical and finds late
// there. A filter is not counted as using itself.
bool Uses(const std::vector<const TestFilter*>& uses, const TestFilter* target)
{
    for (const TestFilter* used : uses)
        if (used == target || Uses(used->uses, target))
            return true;
    return false;
}

// Fills the global filter services with functions that read the test structs. Without references,
// the two functions that follow uses stay unset, which is the state the second test below needs.
void RegisterTestFilterLayer(bool withReferences)
{
    FilterServices& services = GetFilterServices();
    services.count = [](const FilterList* l) { return int16_t(AsTestList(l)->filters.size()); };
    services.numberAt = [](const FilterList* l, int16_t position) {
        return AsTestList(l)->filters[std::size_t(position)]->number;
    };
    services.positionOf = [](const FilterList* l, uint16_t number) -> int16_t {
        const auto& filters = AsTestList(l)->filters;
        for (std::size_t i = 0; i < filters.size(); ++i)
            if (filters[i]->number == number)
                return int16_t(i);
        return -1;
    };
    services.byNumber = [](FilterList* l, uint16_t number) -> Filter* {
        for (TestFilter* f : AsTestList(l)->filters)
            if (f->number == number)
                return AsFilter(*f);
        // An unknown number gives the first filter rather than null, so whether a number exists
        // can be learned only from positionOf. The list must not be empty.
        return AsFilter(*AsTestList(l)->filters.front());
    };
    services.isBuiltIn = [](const Filter* f) { return AsTest(f)->builtIn; };
    if (!withReferences)
        return;
    services.refersTo = [](Filter* f, Filter* target, DataRecord*) { return Uses(AsTest(f)->uses, AsTest(target)); };
    // The compiled formula arrives as an untyped pointer and must be the TestFormula placed in the
    // table by the fixture.
    services.formulaRefersTo = [](void* compiled, Filter* target) {
        return Uses(static_cast<TestFormula*>(compiled)->uses, AsTest(target));
    };
}

// Adds five filters and one formula to a single record. late is used by lateOrCritical, which
// lateCostly uses in turn together with costly, so direct, indirect and absent uses can all be
// checked.
class FieldRefersToFilterTest : public FieldListTest {
protected:
    void SetUp() override
    {
        FieldListTest::SetUp();
        everything = {0, true, {}};
        late = {1, false, {}};
        lateOrCritical = {2, false, {&late}};
        costly = {3, false, {}};
        lateCostly = {4, false, {&lateOrCritical, &costly}};
        // Each filter's number equals its position in this list, from 0 to 4.
        list.filters = {&everything, &late, &lateOrCritical, &costly, &lateCostly};
        formula.uses = {&lateOrCritical};
        table.Reset();
        // Just the first slot gets a compiled formula, which leaves the second as the case of a
        // formula that was never compiled.
        table.entries[0].SetCompiled(&formula);
        record = &Add("R");
        record->formulas = &table;
        record->filterList = reinterpret_cast<FilterList*>(&list);
    }
    void TearDown() override
    {
        // The formula is a member of the fixture and not the table's to keep, so the slot is
        // emptied before both are destroyed.
        table.entries[0].SetCompiled(nullptr);
        FieldListTest::TearDown();
    }
    // Filter fields are numbered after all fixed fields, and formula fields directly after the
    // built-in ones, so the first formula field has the index SampleFieldCount.
    int16_t FilterField(const TestFilter& f) const { return int16_t(record->FixedFieldCount() + f.number); }
    int16_t FormulaField(int16_t n) const { return int16_t(SampleFieldCount + n); }

    TestFilter everything, late, lateOrCritical, costly, lateCostly;
    TestFilterList list;
    TestFormula formula;
    FormulaTable table;
    SampleRecord* record = nullptr;
};

TEST_F(FieldRefersToFilterTest, FilterAndFormulaFieldsAnswerForTheFiltersTheyUse)
{
    RegisterTestFilterLayer(true);
    struct Case {
        int16_t field;
        TestFilter* target;
        bool refers;
    };
    // Every row pairs a field with a filter it might depend on. The formula in slot 0 names
    // lateOrCritical alone, so its answer for late comes through that filter, and costly is not
    // reached.
    const Case cases[] = {
        {FilterField(late), &late, true},            // the field's own filter
        {FilterField(lateOrCritical), &late, true},  // used directly
        {FilterField(lateCostly), &late, true},      // used through another filter
        {FilterField(lateCostly), &costly, true},
        {FilterField(late), &lateOrCritical, false},  // uses go one way
        {FilterField(costly), &late, false},
        {FormulaField(0), &lateOrCritical, true},
        {FormulaField(0), &late, true},
        {FormulaField(0), &costly, false},
        {FormulaField(1), &late, false},  // a formula not compiled
        {NameField, &late, false},        // built-in fields use no filter
        {ParentField, &late, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldRefersToFilter(*record, c.field, AsFilter(*c.target)), c.refers)
            << "field " << c.field << " filter " << c.target->number;
}

TEST_F(FieldRefersToFilterTest, WithoutTheReferenceServicesOnlyTheOwnFilterCounts)
{
    RegisterTestFilterLayer(false);
    EXPECT_TRUE(FieldRefersToFilter(*record, FilterField(late), AsFilter(late)));
    // The same pair gives true when the reference functions are registered. Without them a field
    // matches its own filter and no use is followed, for formulas either.
    EXPECT_FALSE(FieldRefersToFilter(*record, FilterField(lateOrCritical), AsFilter(late)));
    EXPECT_FALSE(FieldRefersToFilter(*record, FormulaField(0), AsFilter(lateOrCritical)));
    // A filter field whose number is no longer in the list has no filter.
    EXPECT_FALSE(FieldRefersToFilter(*record, int16_t(record->FixedFieldCount() + 9), AsFilter(late)));
}

}  // namespace
