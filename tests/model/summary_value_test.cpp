// Summary rows of the record base: the value a row shows over a range of records by each
// summary rule, on a small record kind of the test's own.
#include "model/data_record.h"
#include "model/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record with one 16-bit number, shown by five fields whose summary rules are 0 to 4.
class Sample : public DataRecord {
public:
    explicit Sample(int16_t v) : value(v) {}

    int16_t value;
    Sample* next = nullptr;
    Sample* last = nullptr;

    int16_t BuiltInFieldCount() const override { return 5; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return Table().At(index); }
    DataRecord* Next(bool) const override { return next; }
    DataRecord* LastInRange(int16_t mode) override { return mode == 0 ? this : last; }
    const FieldLocatorTable& FieldOffsetTable() const override { return Locators(); }
    FieldLocator FieldOffset(int16_t) const override
    {
        return [](DataRecord& r) -> void* { return &static_cast<Sample&>(r).value; };
    }

    static FieldTable& Table()
    {
        static FieldTable table = [] {
            FieldTable t(5);
            for (int16_t rule = 0; rule < 5; ++rule) {
                FieldDescriptorSetup descriptorSetup;
                descriptorSetup.fieldId = uint16_t(rule);
                descriptorSetup.type = Integer;
                descriptorSetup.summaryRule = rule;
                t.Set(rule, FieldDescriptor(descriptorSetup));
            }
            return t;
        }();
        return table;
    }
    static FieldLocatorTable& Locators()
    {
        static FieldLocatorTable locators;
        return locators;
    }
};

std::string Shown(Sample& record, int16_t rule, int16_t mode)
{
    char text[kFieldTextBuffer];
    record.FieldText(rule, text, mode);
    return text;
}

TEST(SummaryValueTest, EachRuleCombinesTheRange)
{
    Sample a(5), b(7), c(2), beyond(100);
    a.next = &b;
    b.next = &c;
    c.next = &beyond;
    a.last = &c;
    a.BuildFieldOffsetTable(Sample::Locators());

    const std::vector<std::string> expected = {"", "5", "7", "2", "14"};
    for (int16_t rule = 0; rule < 5; ++rule)
        EXPECT_EQ(Shown(a, rule, 1), expected[std::size_t(rule)]) << "rule " << rule;
    // Without the summary mode every rule shows the record's own value.
    for (int16_t rule = 0; rule < 5; ++rule)
        EXPECT_EQ(Shown(a, rule, 0), "5") << "rule " << rule;
    // Records are compared by value.
    EXPECT_LT(CompareFieldValues(c, a, 1), 0);
    EXPECT_GT(CompareFieldValues(b, a, 1), 0);
}

}  // namespace
