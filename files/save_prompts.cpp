/*
 * Maps a prompt number to a message id and puts the question through one replaceable runner; with
 * no message or no runner, the answer is Save and nothing is asked.
 */
#include "files/save_prompts.h"

namespace {

SavePromptRunner& Runner()
{
    // Built on first use, so a runner can be set at any point of start-up.
    static SavePromptRunner runner;
    return runner;
}

int16_t Ask(int16_t mode, uint16_t messageId, win::HWND owner)
{
    const int16_t preset = SavePromptAnswer::Save;
    if (messageId == 0 || !Runner())
        return preset;
    return Runner()(owner, mode, messageId, preset);
}

}  // namespace

uint16_t UnsavedChangesMessageId(int16_t number)
{
    switch (number) {
    case 3:
        return 1917;
    case 5:
        return 1913;
    case 6:
        return 1914;
    case 7:
        return 6982;
    case 8:
        return 6983;
    case 9:
        return 6987;
    default:
        return 0;
    }
}

uint16_t NeverSavedMessageId(int16_t number)
{
    switch (number) {
    case 1:
        return 6981;
    case 2:
        return 6984;
    default:
        return 0;
    }
}

void SetSavePromptRunner(SavePromptRunner runner) { Runner() = std::move(runner); }

int16_t AskUnsavedChanges(int16_t number, win::HWND owner)
{
    return Ask(SavePromptMode::Discard, UnsavedChangesMessageId(number), owner);
}

int16_t AskNeverSaved(int16_t number, win::HWND owner)
{
    return Ask(SavePromptMode::Close, NeverSavedMessageId(number), owner);
}

int16_t AskSaveByNumber(int16_t number, win::HWND owner)
{
    // 1 asks message 6981 in Close mode, 8 asks 6983 in Discard mode. 3, 5 and 6 have messages
    // too, but here they give Cancel unasked.
    if (number == 1 || number == 2)
        return AskNeverSaved(number, owner);
    if (number >= 7 && number <= 9)
        return AskUnsavedChanges(number, owner);
    return SavePromptAnswer::Cancel;
}
