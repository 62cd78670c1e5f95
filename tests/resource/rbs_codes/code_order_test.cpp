// The outlines order siblings by their sort keys. A key on a code field (a task's WBS Code or
// OBS Code, a resource's RBS Code) compares the codes on the structure of that code kind, so that
// "1.10" follows "1.9" where a level holds numbers; a key on any other field decides by that
// field, whatever the codes say.
#include "rbs_codes_fixture.h"

#include "model/outline_node.h"

#include <algorithm>
#include <ostream>

namespace {

using namespace rbscodestest;

// These numbers go into the first member of a SortKey or ResourceSortKey. Tasks and resources
// number their fields separately: 2 is a code field on both sides, but 3 is the OBS Code of a task
// and the name of a resource. A constant of one side must therefore not be used in a key of the
// other.
constexpr int16_t kTaskWbsCode = 2;
constexpr int16_t kTaskObsCode = 3;
constexpr int16_t kTaskName = 4;
constexpr int16_t kResourceNumber = 0;
constexpr int16_t kResourceRbsCode = 2;
constexpr int16_t kResourceName = 3;

// Each value names a set of level rules that Apply writes into a code structure. The comparison of
// two codes depends on these rules, so the same texts can sort differently under two formats.
enum class Format { Default, Numbered, Lettered, TwoDigitsThenNumbered, Prefixed };

// Starts from a fresh CodeStructure, so neither levels nor a start string from an earlier format
// survive. Default relies on that reset alone, and Prefixed adds only the start string to the
// default levels. In the CodeLevel initializers the first value is varyLength and the second
// alpha: {1, 0, '.', "1"} is a number of any length closed by a dot, {1, 1, '-', "A"} the same
// with letters.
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
        // With varyLength 0 the first level has the fixed width of its text "01", two digits. The
        // loop below starts at 1 so that it leaves this level alone; in "01.10" the levels are
        // then 01 and 10.
        structure.Level(0) = CodeLevel{0, 0, '.', String("01")};
        for (int16_t i = 1; i < kCodeLevels; ++i)
            structure.Level(i) = CodeLevel{1, 0, '.', String("1")};
        break;
    case Format::Prefixed:
        structure.SetStartString("P-");
        break;
    }
}

// The three outlines (and the resource list) over the same records: resource i and task i carry
// the same code in every code field and the same name.
class OrderFixture : public RbsCodesFixture {
protected:
    // Needs at least as many names as codes, because both are read with the same index. All
    // resources are made at level 1, so they are siblings and one sort can reorder them all. The
    // codes are written straight into the records. Call it once per test: resources_ is replaced,
    // but tasks_ only grows.
    void Fill(const std::vector<std::string>& codes, const std::vector<std::string>& names)
    {
        resources_ = ResourcesAtLevels(std::vector<int>(codes.size(), 1));
        for (size_t i = 0; i < codes.size(); ++i) {
            resources_[i]->rbsCode = codes[i].c_str();
            resources_[i]->name = names[i].c_str();
            Task* task = AddTask(names[i].c_str());
            task->wbsCode = codes[i].c_str();
            task->obsCode = codes[i].c_str();
            tasks_.push_back(task);
        }
    }

    // Key 1 on the given fields in the direction given; the keys after it on the number,
    // descending, which alone would reverse the records.
    void FirstKey(int16_t taskField, int16_t resourceField, uint8_t ascending)
    {
        // Every key is overwritten, not just the first, so nothing remains from an earlier call.
        // The descending number keys also expose a false tie: if key 1 found two different codes
        // equal, the later record would come out first.
        for (SortKey& key : project_->sortKeys)
            key = {0, 0};
        for (ResourceSortKey& key : table.sortKeys)
            key = {kResourceNumber, 0};
        project_->sortKeys[0] = {taskField, ascending};
        table.sortKeys[0] = {resourceField, ascending};
    }

    // Each order sorted with key 1 on its own code field, read back as codes.
    struct Orders {
        // The same four lists hold codes when SortEachByItsCode fills them and names when
        // SortEachBy does.
        std::vector<std::string> rbs, resourceList, wbs, obs;
    };
    Orders SortEachByItsCode(uint8_t ascending)
    {
        Orders orders;
        FirstKey(kTaskWbsCode, kResourceRbsCode, ascending);
        table.SortOutline();
        orders.rbs = RbsCodes();
        table.SortList();
        orders.resourceList = Codes();
        project_->wbsOutline.Sort();
        orders.wbs = TaskCodes(project_->wbsOutline, true);
        // The WBS and OBS outlines share the project's one set of keys, so the OBS outline can be
        // sorted by its own code only after key 1 is switched. The WBS outline has been sorted and
        // read by then. The resource keys are set again to what they were.
        FirstKey(kTaskObsCode, kResourceRbsCode, ascending);
        project_->obsOutline.Sort();
        orders.obs = TaskCodes(project_->obsOutline, false);
        return orders;
    }

    // Each order sorted with the same keys for all (key 1 on the fields given), read back as names.
    Orders SortEachBy(int16_t taskField, int16_t resourceField, uint8_t ascending)
    {
        Orders orders;
        // One call is enough here, since the same task field serves both task outlines.
        FirstKey(taskField, resourceField, ascending);
        table.SortOutline();
        orders.rbs = RbsNames();
        table.SortList();
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            orders.resourceList.emplace_back(r->name.Text());
        project_->wbsOutline.Sort();
        orders.wbs = TaskNames(project_->wbsOutline);
        project_->obsOutline.Sort();
        orders.obs = TaskNames(project_->obsOutline);
        return orders;
    }

    // Walks the outline from its head, while Codes() of the base fixture walks the resource list.
    // The two are separate orders over the same records, each with its own sort call.
    std::vector<std::string> RbsCodes() const
    {
        std::vector<std::string> codes;
        for (const OutlineNode* node = table.Outline().head; node; node = node->next)
            codes.emplace_back(Resource::OfNode(node)->rbsCode.Text());
        return codes;
    }
    std::vector<std::string> RbsNames() const
    {
        std::vector<std::string> names;
        for (const OutlineNode* node = table.Outline().head; node; node = node->next)
            names.emplace_back(Resource::OfNode(node)->name.Text());
        return names;
    }
    static std::vector<std::string> TaskCodes(const OutlineList& outline, bool wbs)
    {
        std::vector<std::string> codes;
        for (const OutlineNode* node = outline.head; node; node = node->next) {
            const Task* task = RecordOf<const Task>(node);
            codes.emplace_back((wbs ? task->wbsCode : task->obsCode).Text());
        }
        return codes;
    }
    static std::vector<std::string> TaskNames(const OutlineList& outline)
    {
        std::vector<std::string> names;
        for (const OutlineNode* node = outline.head; node; node = node->next)
            names.emplace_back(RecordOf<const Task>(node)->taskName.Text());
        return names;
    }

    // Both vectors keep the order in which Fill made the records, whatever the sorts do to the
    // outlines, so a task's index here gives its original place.
    std::vector<Resource*> resources_;
    std::vector<Task*> tasks_;
};

// The expected list holds exactly the codes of the case, and no code occurs twice in a case. The
// tests rely on this: the descending result is then the exact mirror, and a code's position in the
// expected list is its rank.
struct OrderCase {
    const char* what;
    Format format;
    std::vector<std::string> codes;     // siblings in their present order
    std::vector<std::string> expected;  // after the sort, ascending
};

// GoogleTest finds this overload through the namespace of OrderCase and prints the case's
// description when a test fails. It has to stay in the same namespace as the struct to be found.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }

// Levels are compared from the left, and the first difference decides. "9.9" precedes "9.10.1"
// because 9 is less than 10 at the second level, and both precede "10.1" because 9 is less than 10
// at the first. A code that ends where another goes on comes first, as "1" before "1.2".
const OrderCase kOrderCases[] = {
    {"numbered levels: 1.10 after 1.9",
     Format::Numbered,
     {"1.10", "1", "1.9", "1.2", "2"},
     {"1", "1.2", "1.9", "1.10", "2"}},
    {"numbered levels: longer numbers later at every level",
     Format::Numbered,
     {"10.1", "9.1", "9.10.1", "9.9"},
     {"9.1", "9.9", "9.10.1", "10.1"}},
    {"lettered levels: A-AA after A-Z",
     Format::Lettered,
     {"A-Z", "A-AA", "A-B", "A", "AA"},
     {"A", "A-B", "A-Z", "A-AA", "AA"}},
    {"fixed letters and digits", Format::Default, {"B0", "A9", "A0", "B", "A"}, {"A", "A0", "A9", "B", "B0"}},
    {"two fixed digits, then numbers",
     Format::TwoDigitsThenNumbered,
     {"02.3", "01.10", "10.1", "01.9"},
     {"01.9", "01.10", "02.3", "10.1"}},
    {"the prefix is passed over", Format::Prefixed, {"P-A0", "P-B", "P-A"}, {"P-A", "P-A0", "P-B"}},
    {"a record without a code first", Format::Numbered, {"2", "", "1"}, {"", "1", "2"}},
};

// OrderFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class CodeKeyOrderTest : public OrderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CodeKeyOrderTest, AKeyOnTheCodeFieldGivesTheCodeOrderInEveryOrder)
{
    const OrderCase& c = GetParam();
    // Each key compares on the structure of its own kind, so all three must have the format before
    // the four orders can agree.
    for (CodeKind kind : {CodeKind::Wbs, CodeKind::Obs, CodeKind::Rbs})
        Apply(c.format, *GetCodeStructure(kind));
    std::vector<std::string> names;
    for (size_t i = 0; i < c.codes.size(); ++i)
        names.push_back("N" + std::to_string(i));
    Fill(c.codes, names);

    Orders ascending = SortEachByItsCode(1);
    EXPECT_EQ(ascending.rbs, c.expected) << "RBS outline";
    EXPECT_EQ(ascending.resourceList, c.expected) << "resource list";
    EXPECT_EQ(ascending.wbs, c.expected) << "WBS outline";
    EXPECT_EQ(ascending.obs, c.expected) << "OBS outline";

    std::vector<std::string> reversed(c.expected.rbegin(), c.expected.rend());
    // This sort starts from the ascending result, so every order has to be turned round
    // completely. A record without a code, first when ascending, is now last.
    Orders descending = SortEachByItsCode(0);
    EXPECT_EQ(descending.rbs, reversed) << "RBS outline";
    EXPECT_EQ(descending.resourceList, reversed) << "resource list";
    EXPECT_EQ(descending.wbs, reversed) << "WBS outline";
    EXPECT_EQ(descending.obs, reversed) << "OBS outline";
}

// The sheet order compares with the same keys: every task before another in the code order
// compares lower, on either code field.
TEST_P(CodeKeyOrderTest, TheSheetComparisonFollowsTheCodeOrder)
{
    const OrderCase& c = GetParam();
    // The RBS structure is left out, because only tasks are compared here.
    for (CodeKind kind : {CodeKind::Wbs, CodeKind::Obs})
        Apply(c.format, *GetCodeStructure(kind));
    Fill(c.codes, std::vector<std::string>(c.codes.size(), "Same"));
    // The rank is read from the WBS Code even when the key is on the OBS Code, which works because
    // Fill gives both fields the same text.
    auto rank = [&](const Task* task) {
        return std::find(c.expected.begin(), c.expected.end(), task->wbsCode.Text()) - c.expected.begin();
    };
    for (int16_t field : {kTaskWbsCode, kTaskObsCode}) {
        FirstKey(field, kResourceRbsCode, 1);
        for (const Task* a : tasks_)
            for (const Task* b : tasks_) {
                // Every pair is compared in both directions, and each task with itself, so the
                // result must change sign when the arguments are swapped and be 0 for a task
                // against itself. The check is for exactly -1, 0 or 1, not just for the sign.
                const int16_t result = project_->CompareSortKeys(a, b);
                const auto expected = rank(a) < rank(b) ? -1 : rank(a) > rank(b) ? 1 : 0;
                EXPECT_EQ(result, expected)
                    << a->wbsCode.Text() << " vs " << b->wbsCode.Text() << " on field " << field;
            }
    }
}

// Each of the seven cases runs through both parameterized tests, which makes 14 tests. A new row
// in the table is picked up by both.
INSTANTIATE_TEST_SUITE_P(Formats, CodeKeyOrderTest, ::testing::ValuesIn(kOrderCases));

class KeyOrderTest : public OrderFixture {};

TEST_F(KeyOrderTest, ANameKeyDecidesWhateverTheCodes)
{
    MakeNumbered(*GetCodeStructure(CodeKind::Wbs), '.');
    MakeNumbered(*GetCodeStructure(CodeKind::Obs), '.');
    MakeNumbered(Rbs(), '.');
    // In code order these would be Charlie, Alpha, Bravo.
    Fill({"1.10", "1.2", "1.9"}, {"Alpha", "Bravo", "Charlie"});
    // By code the order would be 1.2, 1.9, 1.10, that is Bravo, Charlie, Alpha. This differs from
    // both name orders, so a code comparison that slipped in would show.
    const std::vector<std::string> byName = {"Alpha", "Bravo", "Charlie"};
    const std::vector<std::string> byNameDescending = {"Charlie", "Bravo", "Alpha"};

    Orders ascending = SortEachBy(kTaskName, kResourceName, 1);
    EXPECT_EQ(ascending.rbs, byName);
    EXPECT_EQ(ascending.resourceList, byName);
    EXPECT_EQ(ascending.wbs, byName);
    EXPECT_EQ(ascending.obs, byName);

    Orders descending = SortEachBy(kTaskName, kResourceName, 0);
    EXPECT_EQ(descending.rbs, byNameDescending);
    EXPECT_EQ(descending.resourceList, byNameDescending);
    EXPECT_EQ(descending.wbs, byNameDescending);
    EXPECT_EQ(descending.obs, byNameDescending);
}

TEST_F(KeyOrderTest, EqualCodesFallToTheNextKey)
{
    Fill({"B", "A", "B", "", ""}, {"Mason", "Clerk", "Carpenter", "Welder", "Driver"});
    // The code key stays ascending while the name keys change direction. Only the order within a
    // pair of equal codes may change between the two rounds; the groups themselves stay where they
    // are.
    for (uint8_t nameAscending : {uint8_t(1), uint8_t(0)}) {
        for (SortKey& key : project_->sortKeys)
            key = {kTaskName, nameAscending};
        for (ResourceSortKey& key : table.sortKeys)
            key = {kResourceName, nameAscending};
        // Key 1 replaces the name key that the loops have just put there, so it must be set after
        // them. The name in key 2 then breaks the ties.
        table.sortKeys[0] = {kResourceRbsCode, 1};
        project_->sortKeys[0] = {kTaskWbsCode, 1};
        table.SortOutline();
        project_->wbsOutline.Sort();
        project_->sortKeys[0] = {kTaskObsCode, 1};
        project_->obsOutline.Sort();
        // The two without a code, A, then the two B's: each pair by name.
        const std::vector<std::string> expected =
            nameAscending ? std::vector<std::string>{"Driver", "Welder", "Clerk", "Carpenter", "Mason"}
                          : std::vector<std::string>{"Welder", "Driver", "Clerk", "Mason", "Carpenter"};
        EXPECT_EQ(RbsNames(), expected) << int(nameAscending);
        EXPECT_EQ(TaskNames(project_->wbsOutline), expected) << int(nameAscending);
        EXPECT_EQ(TaskNames(project_->obsOutline), expected) << int(nameAscending);
    }
}

TEST_F(KeyOrderTest, RecordsEqualOnEveryKeyKeepTheirOrder)
{
    MakeNumbered(*GetCodeStructure(CodeKind::Wbs), '.');
    MakeNumbered(*GetCodeStructure(CodeKind::Obs), '.');
    MakeNumbered(Rbs(), '.');
    // Equal codes and names; the order given is neither by number descending nor by name.
    Fill({"1.2", "1.10", "1.10", "1.2", "1.10"}, {"Same", "Same", "Same", "Same", "Same"});
    // The number keys of FirstKey are avoided here, because they would tell the equal records
    // apart and leave no full tie.
    for (SortKey& key : project_->sortKeys)
        key = {kTaskName, 1};
    for (ResourceSortKey& key : table.sortKeys)
        key = {kResourceName, 1};
    table.sortKeys[0] = {kResourceRbsCode, 1};
    project_->sortKeys[0] = {kTaskWbsCode, 1};
    table.SortOutline();
    project_->wbsOutline.Sort();
    project_->sortKeys[0] = {kTaskObsCode, 1};
    project_->obsOutline.Sort();
    auto resourceNumbers = [&] {
        std::vector<int> numbers;
        for (const OutlineNode* node = table.Outline().head; node; node = node->next)
            numbers.push_back(Resource::OfNode(node)->number);
        return numbers;
    };
    // Places count from 1, like the numbers ResourcesAtLevels gives the resources, so one expected
    // list serves both kinds of record.
    auto taskPlaces = [&](const OutlineList& outline) {
        std::vector<int> places;
        for (const OutlineNode* node = outline.head; node; node = node->next)
            places.push_back(int(std::find(tasks_.begin(), tasks_.end(), RecordOf<const Task>(node)) - tasks_.begin()) +
                             1);
        return places;
    };
    // The records with 1.2 are 1 and 4, those with 1.10 are 2, 3 and 5. Within each group the
    // original order stays, so the sort must be stable.
    const std::vector<int> expected = {1, 4, 2, 3, 5};
    EXPECT_EQ(resourceNumbers(), expected);
    EXPECT_EQ(taskPlaces(project_->wbsOutline), expected);
    EXPECT_EQ(taskPlaces(project_->obsOutline), expected);
}

TEST_F(KeyOrderTest, ChildrenSortWithinTheirParentAndCarryTheirSubTrees)
{
    MakeNumbered(Rbs(), '.');
    const std::vector<Resource*> r = ResourcesAtLevels({1, 2, 2, 3, 1, 2});
    const char* codes[] = {"2", "2.10", "2.9", "2.9.1", "1", "1.1"};
    for (size_t i = 0; i < r.size(); ++i)
        r[i]->rbsCode = codes[i];
    table.sortKeys[0] = {kResourceRbsCode, 1};
    table.SortOutline();
    // Resource 5 with code 1 moves ahead of resource 1 with code 2 and brings its child 6 along.
    // Under resource 1, code 2.9 (resource 3, with its child 4) passes 2.10 (resource 2). Parents
    // and levels are unchanged, and the tail must follow to resource 2.
    EXPECT_EQ(Describe(), "5:1 6:2^5 1:1 3:2^1 4:3^3 2:2^1 | tail 2");
}

// The key's field names the code kind and so the structure, whichever outline is sorted.
TEST_F(KeyOrderTest, TheKeysFieldChoosesTheStructure)
{
    MakeNumbered(*GetCodeStructure(CodeKind::Wbs), '.');
    // The OBS and RBS keep the default fixed format, where the third character decides.
    Fill({"1.10", "1.9"}, {"Tenth", "Ninth"});
    // With the key on the WBS Code even the OBS outline compares numbers, 9 before 10, so both
    // outlines put Ninth first.
    FirstKey(kTaskWbsCode, kResourceRbsCode, 1);
    project_->wbsOutline.Sort();
    project_->obsOutline.Sort();
    EXPECT_EQ(TaskNames(project_->wbsOutline), (std::vector<std::string>{"Ninth", "Tenth"}));
    EXPECT_EQ(TaskNames(project_->obsOutline), (std::vector<std::string>{"Ninth", "Tenth"}));
    // In the fixed format '1' is less than '9' at the third character, so Tenth comes first. A tie
    // would not give this result: the descending number key would put Ninth, the second record,
    // first.
    FirstKey(kTaskObsCode, kResourceRbsCode, 1);
    project_->wbsOutline.Sort();
    project_->obsOutline.Sort();
    EXPECT_EQ(TaskNames(project_->wbsOutline), (std::vector<std::string>{"Tenth", "Ninth"}));
    EXPECT_EQ(TaskNames(project_->obsOutline), (std::vector<std::string>{"Tenth", "Ninth"}));
    table.SortOutline();
    EXPECT_EQ(RbsNames(), (std::vector<std::string>{"Tenth", "Ninth"}));
}

// Before the code structures exist (or after they are gone) a code key compares the codes as
// texts, rather than finding every two codes equal.
TEST_F(KeyOrderTest, WithoutCodeStructuresACodeKeyComparesTexts)
{
    Fill({"B", "1.9", "A", "1.10"}, {"N1", "N2", "N3", "N4"});
    // The records are filled first, and the structures are gone only while the sorts run. They are
    // created again before the results are compared, so the fixture's teardown finds them present.
    DestroyCodeStructures();
    Orders orders = SortEachByItsCode(1);
    CreateCodeStructures();
    // Character by character "1.10" precedes "1.9", and digits precede letters. If all codes
    // counted as equal, the descending number key would give 1.10, A, 1.9, B instead.
    const std::vector<std::string> asTexts = {"1.10", "1.9", "A", "B"};
    EXPECT_EQ(orders.rbs, asTexts);
    EXPECT_EQ(orders.resourceList, asTexts);
    EXPECT_EQ(orders.wbs, asTexts);
    EXPECT_EQ(orders.obs, asTexts);
}

}  // namespace
