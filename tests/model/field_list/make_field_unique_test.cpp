// MakeFieldUnique against the candidate-by-candidate loop it replaces: the same values and
// seeds for tables of taken texts, the same random draws on the paths without a seed or with
// a blank one, and one walk over the records however many candidates are passed over.
#include "model/field_list.h"

#include "core/string.h"
#include "model/field_descriptor.h"
#include "model/record_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Field : int16_t { KeyField, PlainField, FieldCount };

class KeyRecord : public DataRecord {
public:
    String key;
    String plain;
    bool unavailable = false;  // the key cannot be given (its handler says so)
    KeyRecord* next = nullptr;
    KeyRecord** head = nullptr;
    KeyRecord* templatePrototype = nullptr;
    int* walks = nullptr;  // counts the walks started over the kind's records
    const char* seed = nullptr;
    std::string keptSeed;

    int16_t BuiltInFieldCount() const override { return FieldCount; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return Descriptors()[std::size_t(index)]; }
    DataRecord* Next(bool) const override { return next; }
    DataRecord* First(bool) const override
    {
        if (walks)
            ++*walks;
        return head ? *head : nullptr;
    }
    DataRecord* TemplatePrototype() const override { return templatePrototype; }
    const char* UniqueSeed() const override { return seed; }
    void SetUniqueSeed(const char* text) override
    {
        keptSeed = text;
        seed = keptSeed.c_str();
    }
    const FieldLocatorTable& FieldOffsetTable() const override
    {
        static FieldLocatorTable table;
        if (table.Count() == 0)
            BuildFieldOffsetTable(table);
        return table;
    }
    FieldLocator FieldOffset(int16_t index) const override
    {
        switch (index) {
        case KeyField:
            return [](DataRecord& r) -> void* { return &static_cast<KeyRecord&>(r).key; };
        case PlainField:
            return [](DataRecord& r) -> void* { return &static_cast<KeyRecord&>(r).plain; };
        default:
            return nullptr;
        }
    }

private:
    static const std::vector<FieldDescriptor>& Descriptors()
    {
        static const std::vector<FieldDescriptor> descriptors = [] {
            std::vector<FieldDescriptor> out;
            FieldDescriptorSetup key;
            key.fieldId = KeyField;
            key.type = LongText;
            key.flags = FieldFlag::Unique;
            key.valueHandler = [](DataRecord& r) {
                auto& self = static_cast<KeyRecord&>(r);
                return FieldValue::At(self.unavailable ? UnavailableValue : static_cast<void*>(&self.key));
            };
            out.emplace_back(key);
            out.back().kind |= FieldKind::HasValueHandler;
            FieldDescriptorSetup plain;
            plain.fieldId = PlainField;
            plain.type = LongText;
            out.emplace_back(plain);
            return out;
        }();
        return descriptors;
    }
};

// The loop MakeFieldUnique used to run: every candidate checked with a walk of its own.
void CandidateByCandidate(DataRecord& record, int16_t index)
{
    auto* field = static_cast<RecordString*>(record.StoredFieldAddress(index));
    const char* seedText = record.UniqueSeed();
    String seed(seedText ? seedText : "");
    do {
        if (!seedText) {
            seed.MakeRandomId();
        } else {
            if (seed.IsBlank())
                seed.MakeRandomId();
            seed.IncrementBase32();
        }
        *field = seed;
    } while (!IsValueUnique(record, index));
    if (seedText)
        record.SetUniqueSeed(seed.Text());
}

// A chain of records of the kind: the subject first, then one record per taken text.
class Chain {
public:
    Chain(const char* seed, const std::vector<std::string>& taken, const char* subjectKey = "")
    {
        Add(subjectKey);
        if (seed)
            subject().SetUniqueSeed(seed);
        for (const std::string& text : taken)
            Add(text.c_str());
    }

    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    KeyRecord& subject() { return *records_.front(); }
    KeyRecord& at(std::size_t i) { return *records_[i]; }
    std::size_t size() const { return records_.size(); }
    int walks = 0;

    KeyRecord& Add(const char* text)
    {
        records_.push_back(std::make_unique<KeyRecord>());
        KeyRecord& r = *records_.back();
        r.key = text;
        r.head = &head_;
        r.walks = &walks;
        if (records_.size() == 1)
            head_ = &r;
        else
            records_[records_.size() - 2]->next = &r;
        return r;
    }

private:
    std::vector<std::unique_ptr<KeyRecord>> records_;
    KeyRecord* head_ = nullptr;
};

// n texts following the seed as the base-32 steps give them.
std::vector<std::string> StepsAfter(const char* seed, int n)
{
    std::vector<std::string> out;
    String text(seed);
    for (int i = 0; i < n; ++i) {
        text.IncrementBase32();
        out.emplace_back(text.Text());
    }
    return out;
}

struct SeededCase {
    const char* seed;
    std::vector<std::string> taken;
    const char* expected;
};

TEST(MakeFieldUnique, SeededCandidatesMatchTheCandidateByCandidateLoop)
{
    const SeededCase cases[] = {
        {"00009V", {}, "0000A0"},
        {"00009V", {"0000A0"}, "0000A1"},
        {"00009V", {"0000A0", "0000A1", "0000A3"}, "0000A2"},
        // Taken texts are compared exactly: a lower-case twin or one with a space blocks nothing.
        {"00009V", {"0000a0", "0000A0 ", " 0000A0"}, "0000A0"},
        // Twice the same taken text, in any order.
        {"7", {"9", "8", "8", "A"}, "B"},
        // A carry out of the first digit appends one more 0.
        {"V", {"00", "01"}, "02"},
        {"VV", {}, "000"},
        // A blank taken value is the empty text, which no candidate is.
        {"1", {"", "   "}, "2"},
        // A lower-case seed: the stepped digit is written in upper case.
        {"0000a9", {"0000aA"}, "0000aB"},
        // Characters that are no base-32 digit count as V and carry.
        {"0Z", {"10"}, "11"},
    };
    for (const SeededCase& c : cases) {
        Chain made(c.seed, c.taken, "old value");
        MakeFieldUnique(made.subject(), KeyField);
        Chain reference(c.seed, c.taken, "old value");
        CandidateByCandidate(reference.subject(), KeyField);
        EXPECT_STREQ(made.subject().key.Text(), c.expected) << c.seed;
        EXPECT_STREQ(made.subject().key.Text(), reference.subject().key.Text()) << c.seed;
        EXPECT_STREQ(made.subject().seed, reference.subject().seed) << c.seed;
        EXPECT_STREQ(made.subject().seed, c.expected) << c.seed;
    }
}

TEST(MakeFieldUnique, ValuesThatCannotBeGivenBlockNothing)
{
    Chain chain("00009V", {"0000A0", "0000A1"});
    chain.at(1).unavailable = true;
    MakeFieldUnique(chain.subject(), KeyField);
    EXPECT_STREQ(chain.subject().key.Text(), "0000A0");

    // A subject whose own value cannot be given takes the first candidate: nothing equals it.
    Chain own("00009V", {"0000A0"});
    own.subject().unavailable = true;
    MakeFieldUnique(own.subject(), KeyField);
    EXPECT_STREQ(own.subject().key.Text(), "0000A0");
    Chain ownReference("00009V", {"0000A0"});
    ownReference.subject().unavailable = true;
    CandidateByCandidate(ownReference.subject(), KeyField);
    EXPECT_STREQ(ownReference.subject().key.Text(), "0000A0");
}

TEST(MakeFieldUnique, TheRecordsOwnOldValueDoesNotBlockIt)
{
    Chain chain("00009V", {"0000A1"}, "0000A0");
    MakeFieldUnique(chain.subject(), KeyField);
    EXPECT_STREQ(chain.subject().key.Text(), "0000A0");
}

TEST(MakeFieldUnique, OnlyUniqueLongTextFieldsChange)
{
    Chain chain("00009V", {});
    chain.subject().plain = "same";
    chain.Add("").plain = "same";
    MakeFieldUnique(chain.subject(), PlainField);
    EXPECT_STREQ(chain.subject().plain.Text(), "same");
    EXPECT_STREQ(chain.subject().seed, "00009V");
    EXPECT_EQ(chain.walks, 0);
}

TEST(MakeFieldUnique, ALongRunOfTakenTextsIsPassedInOneWalk)
{
    const int kTaken = 3000;
    Chain chain("0000000", StepsAfter("0000000", kTaken));
    MakeFieldUnique(chain.subject(), KeyField);
    EXPECT_EQ(chain.subject().key.Text(), StepsAfter("0000000", kTaken + 1).back());
    EXPECT_STREQ(chain.subject().seed, chain.subject().key.Text());
    // The texts are gathered in one walk and the value found is checked in one more.
    EXPECT_LE(chain.walks, 2);
}

// The random paths: the draws a run takes tell how many candidates it made, two per
// candidate, as the loop it replaces made them.
class RandomCandidates : public ::testing::Test {
protected:
    static constexpr unsigned kStart = 4242;

    // The value of the draw that follows `draws` draws from the start.
    static int DrawAfter(int draws)
    {
        std::srand(kStart);
        for (int i = 0; i < draws; ++i)
            (void)std::rand();
        return std::rand();
    }

    // Makes the subject unique from the start of the draws; answers the draw that follows.
    static int MakeUniqueFromStart(KeyRecord& subject)
    {
        std::srand(kStart);
        MakeFieldUnique(subject, KeyField);
        return std::rand();
    }

    void SetUp() override
    {
        // The first identifier ever made seeds the draws from the clock: done here, so that
        // the runs below start from the test's own seed.
        String warm;
        warm.MakeRandomId();
    }
};

TEST_F(RandomCandidates, WithoutASeedEachTakenIdentifierCostsOneMoreCandidate)
{
    std::vector<std::string> given;
    for (int candidates = 1; candidates <= 4; ++candidates) {
        Chain chain(nullptr, given);
        const int following = MakeUniqueFromStart(chain.subject());
        EXPECT_EQ(following, DrawAfter(2 * candidates)) << candidates;
        const std::string made = chain.subject().key.Text();
        EXPECT_EQ(made.size(), 7u);
        for (const std::string& taken : given)
            EXPECT_NE(made, taken);
        // Without a seed there is none to keep.
        EXPECT_EQ(chain.subject().seed, nullptr);
        given.push_back(made);
    }
}

TEST_F(RandomCandidates, ABlankSeedStartsFromOneIdentifierAndSteps)
{
    Chain first("", {});
    (void)MakeUniqueFromStart(first.subject());
    const std::string firstMade = first.subject().key.Text();
    EXPECT_STREQ(first.subject().seed, firstMade.c_str());

    // With that value taken, the same draw is stepped once more: no new identifier is drawn.
    Chain second("", {firstMade});
    const int following = MakeUniqueFromStart(second.subject());
    EXPECT_EQ(following, DrawAfter(2));
    String stepped(firstMade.c_str());
    stepped.IncrementBase32();
    EXPECT_STREQ(second.subject().key.Text(), stepped.Text());
    EXPECT_STREQ(second.subject().seed, stepped.Text());
}

TEST_F(RandomCandidates, TheTemplatePrototypeIsMadeUniqueAmongTheRecordsOfItsKind)
{
    // The prototype stands outside the chain of records and has no seed; its value is made
    // unique among the records all the same.
    Chain empty(nullptr, {});
    KeyRecord prototype;
    prototype.templatePrototype = &prototype;
    ASSERT_TRUE(prototype.IsTemplatePrototype());
    auto makePrototypeUnique = [&](Chain& chain) {
        prototype.head = chain.subject().head;
        prototype.walks = &chain.walks;
        return MakeUniqueFromStart(prototype);
    };
    EXPECT_EQ(makePrototypeUnique(empty), DrawAfter(2));
    const std::string firstMade = prototype.key.Text();

    Chain holding(nullptr, {firstMade});
    EXPECT_EQ(makePrototypeUnique(holding), DrawAfter(4));
    EXPECT_NE(prototype.key.Text(), firstMade);
    EXPECT_TRUE(IsValueUnique(prototype, KeyField));
    EXPECT_EQ(prototype.seed, nullptr);
}

}  // namespace
