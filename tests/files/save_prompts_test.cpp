// The save prompts: the message and mode of each question number, and the answers of
// numbers that have no question.
#include "files/save_prompts.h"

#include "core/res_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of the prompt runner as the fixture recorded it, without the window handle.
struct Asked {
    int16_t mode;
    uint16_t messageId;
    int16_t preset;
};

// The fixture replaces the prompt runner with one that records its arguments and returns answer_,
// so the tests see what would be asked without showing a box.
class SavePromptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSavePromptRunner([this](win::HWND, int16_t mode, uint16_t messageId, int16_t preset) {
            asked_.push_back({mode, messageId, preset});
            return answer_;
        });
    }
    // The runner holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { SetSavePromptRunner(nullptr); }

    std::vector<Asked> asked_;
    // Discard differs from the Save and Cancel given for numbers without a question, so getting it
    // back shows that the runner was asked.
    int16_t answer_ = SavePromptAnswer::Discard;
};

TEST_F(SavePromptsTest, EachNumberAsksItsMessageInItsMode)
{
    const struct {
        int16_t number;
        bool neverSaved;
        uint16_t messageId;
    } cases[] = {
        {3, false, 1917}, {5, false, 1913}, {6, false, 1914}, {7, false, 6982},
        {8, false, 6983}, {9, false, 6987}, {1, true, 6981},  {2, true, 6984},
    };
    for (const auto& c : cases) {
        asked_.clear();
        const int16_t answer = c.neverSaved ? AskNeverSaved(c.number, 0) : AskUnsavedChanges(c.number, 0);
        EXPECT_EQ(answer, answer_) << c.number;
        ASSERT_EQ(asked_.size(), 1u) << c.number;
        EXPECT_EQ(asked_[0].messageId, c.messageId) << c.number;
        EXPECT_EQ(asked_[0].mode, c.neverSaved ? SavePromptMode::Close : SavePromptMode::Discard) << c.number;
        EXPECT_EQ(asked_[0].preset, SavePromptAnswer::Save) << c.number;
        EXPECT_FALSE(LoadResText(c.messageId).empty()) << c.number << ": the message is in the string table";
    }
}

// An unknown number gives Save or Cancel, never Discard. AskSaveByNumber takes fewer numbers than
// the two functions it resembles: 3, 5 and 6 have messages in AskUnsavedChanges but cancel here,
// while 2 and 9 ask.
TEST_F(SavePromptsTest, NumbersWithoutAQuestionNeverCloseUnsaved)
{
    EXPECT_EQ(AskUnsavedChanges(4, 0), SavePromptAnswer::Save);
    EXPECT_EQ(AskNeverSaved(3, 0), SavePromptAnswer::Save);
    EXPECT_TRUE(asked_.empty());
    for (const int16_t number : {0, 3, 4, 5, 6, 10, -1})
        EXPECT_EQ(AskSaveByNumber(number, 0), SavePromptAnswer::Cancel) << number;
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(AskSaveByNumber(2, 0), answer_);
    EXPECT_EQ(AskSaveByNumber(9, 0), answer_);
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[0].messageId, 6984);
    EXPECT_EQ(asked_[1].messageId, 6987);
}

}  // namespace
