// The outlines order siblings by their codes on the code structure of their kind: the RBS
// outline of the resource table by RBS Code, a project's WBS and OBS outlines by WBS and OBS
// Code; records whose codes compare equal keep the order of the sort keys.
#include "rbs_codes_fixture.h"

#include "model/outline_node.h"

#include <ostream>

namespace {

using namespace rbscodestest;

enum class Format { Default, Numbered, Lettered, TwoDigitsThenNumbered, Prefixed };

void Apply(Format format, CodeStructure& structure)
{
    structure = CodeStructure();
    switch (format) {
    case Format::Default:
        break;
    case Format::Numbered:
        for (int16_t i = 0; i < kCodeLevels; ++i)
            structure.Level(i) = CodeLevel{1, 0, '.', String("1")};
        break;
    case Format::Lettered:
        for (int16_t i = 0; i < kCodeLevels; ++i)
            structure.Level(i) = CodeLevel{1, 1, '-', String("A")};
        break;
    case Format::TwoDigitsThenNumbered:
        structure.Level(0) = CodeLevel{0, 0, '.', String("01")};
        for (int16_t i = 1; i < kCodeLevels; ++i)
            structure.Level(i) = CodeLevel{1, 0, '.', String("1")};
        break;
    case Format::Prefixed:
        structure.SetStartString("P-");
        break;
    }
}

struct OrderCase {
    const char* what;
    Format format;
    std::vector<std::string> codes;     // siblings in their present order
    std::vector<std::string> expected;  // after the sort
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }

const OrderCase kOrderCases[] = {
    {"numbered levels: 1.10 after 1.9", Format::Numbered, {"1.10", "1", "1.9", "1.2", "2"}, {"1", "1.2", "1.9", "1.10", "2"}},
    {"numbered levels: longer numbers later at every level", Format::Numbered, {"10.1", "9.1", "9.10.1", "9.9"}, {"9.1", "9.9", "9.10.1", "10.1"}},
    {"lettered levels: A-AA after A-Z", Format::Lettered, {"A-Z", "A-AA", "A-B", "A", "AA"}, {"A", "A-B", "A-Z", "A-AA", "AA"}},
    {"fixed letters and digits", Format::Default, {"B0", "A9", "A0", "B", "A"}, {"A", "A0", "A9", "B", "B0"}},
    {"two fixed digits, then numbers", Format::TwoDigitsThenNumbered, {"02.3", "01.10", "10.1", "01.9"}, {"01.9", "01.10", "02.3", "10.1"}},
    {"the prefix is passed over", Format::Prefixed, {"P-A0", "P-B", "P-A"}, {"P-A", "P-A0", "P-B"}},
    {"a record without a code first", Format::Numbered, {"2", "", "1"}, {"", "1", "2"}},
};

class CodeOrderTest : public RbsCodesFixture, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Sort keys that alone would reverse the records (number descending), so that the codes
    // are seen to decide.
    void ReverseKeys()
    {
        for (ResourceSortKey& key : table.sortKeys)
            key = {0, 0};
        for (SortKey& key : project_->sortKeys)
            key = {0, 0};
    }

    static std::vector<std::string> RbsOrder(const OutlineList& outline)
    {
        std::vector<std::string> codes;
        for (const OutlineNode* node = outline.head; node; node = node->next)
            codes.emplace_back(Resource::OfNode(node)->rbsCode.Text());
        return codes;
    }
    static std::vector<std::string> TaskOrder(const OutlineList& outline, bool wbs)
    {
        std::vector<std::string> codes;
        for (const OutlineNode* node = outline.head; node; node = node->next) {
            const Task* task = RecordOf<const Task>(node);
            codes.emplace_back((wbs ? task->wbsCode : task->obsCode).Text());
        }
        return codes;
    }
};

TEST_P(CodeOrderTest, EachOutlineSortsItsSiblingsByCode)
{
    const OrderCase& c = GetParam();
    for (CodeKind kind : {CodeKind::Wbs, CodeKind::Obs, CodeKind::Rbs})
        Apply(c.format, *GetCodeStructure(kind));
    ReverseKeys();
    const std::vector<Resource*> resources = ResourcesAtLevels(std::vector<int>(c.codes.size(), 1));
    for (size_t i = 0; i < c.codes.size(); ++i) {
        resources[i]->rbsCode = c.codes[i].c_str();
        Task* task = AddTask(("T" + std::to_string(i)).c_str());
        task->wbsCode = c.codes[i].c_str();
        task->obsCode = c.codes[i].c_str();
    }

    table.SortOutline();
    EXPECT_EQ(RbsOrder(table.Outline()), c.expected) << c.what;
    project_->wbsOutline.Sort();
    EXPECT_EQ(TaskOrder(project_->wbsOutline, true), c.expected) << c.what;
    project_->obsOutline.Sort();
    EXPECT_EQ(TaskOrder(project_->obsOutline, false), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Formats, CodeOrderTest, ::testing::ValuesIn(kOrderCases));

class CodeOrderDetailTest : public RbsCodesFixture {};

TEST_F(CodeOrderDetailTest, ChildrenSortWithinTheirParentAndCarryTheirSubTrees)
{
    MakeNumbered(Rbs(), '.');
    const std::vector<Resource*> r = ResourcesAtLevels({1, 2, 2, 3, 1, 2});
    const char* codes[] = {"2", "2.10", "2.9", "2.9.1", "1", "1.1"};
    for (size_t i = 0; i < r.size(); ++i)
        r[i]->rbsCode = codes[i];
    table.SortOutline();
    EXPECT_EQ(Describe(), "5:1 6:2^5 1:1 3:2^1 4:3^3 2:2^1 | tail 2");
}

TEST_F(CodeOrderDetailTest, EqualCodesOrderByTheSortKeys)
{
    const std::vector<Resource*> r = ResourcesAtLevels({1, 1, 1, 1, 1});
    const char* codes[] = {"B", "A", "B", "", ""};
    const char* names[] = {"Mason", "Clerk", "Carpenter", "Welder", "Driver"};
    for (size_t i = 0; i < r.size(); ++i) {
        r[i]->rbsCode = codes[i];
        r[i]->name = names[i];
    }
    table.sortKeys[0] = {3, 1};  // Resource Name, ascending
    table.SortOutline();
    // The two without a code (Driver, Welder), A (Clerk), then B by name: Carpenter, Mason.
    EXPECT_EQ(Describe(), "5:1 4:1 2:1 3:1 1:1 | tail 1");
    table.sortKeys[0] = {3, 0};
    table.SortOutline();
    EXPECT_EQ(Describe(), "4:1 5:1 2:1 1:1 3:1 | tail 3");
}

TEST_F(CodeOrderDetailTest, TheTaskOutlinesEachUseTheirOwnStructure)
{
    MakeNumbered(*GetCodeStructure(CodeKind::Wbs), '.');
    // The OBS keeps the default fixed format, where the third character decides.
    Task* tenth = AddTask("Tenth");
    Task* ninth = AddTask("Ninth");
    for (Task* task : {tenth, ninth}) {
        task->wbsCode = task == tenth ? "1.10" : "1.9";
        task->obsCode = task->wbsCode.Text();
    }
    project_->wbsOutline.Sort();
    project_->obsOutline.Sort();
    EXPECT_EQ(project_->wbsOutline.head, &ninth->wbsNode);
    EXPECT_EQ(project_->obsOutline.head, &tenth->obsNode);
    // The RBS structure is the default too, whatever the WBS says.
    const std::vector<Resource*> r = ResourcesAtLevels({1, 1});
    r[0]->rbsCode = "1.9";
    r[1]->rbsCode = "1.10";
    table.SortOutline();
    EXPECT_EQ(Describe(), "2:1 1:1 | tail 1");
}

}  // namespace
