/*
 * Keeps the operator words in one static table that is filled on first use. The pointers handed
 * out lead into that table, so callers must not free them, and loading again overwrites the text
 * they point at.
 */
#include "filters/operator_words.h"

#include "core/res_message.h"

namespace {

// The words' string ids; "using" and "not using" (6230, 6231) are not operator words.
constexpr uint16_t kWordIds[kOperatorWordCount] = {6224, 6225, 6226, 6227, 6228, 6229, 6232, 6233, 6234};

struct OperatorWords {
    bool loaded = false;
    // "<=" and ">=" have room for longer translations.
    char words[kOperatorWordCount][30] = {};
};

OperatorWords& Words()
{
    static OperatorWords words;
    return words;
}

// Gives the limit for loading a word; neither size may exceed the 30 characters of a row in
// OperatorWords.
int16_t BufferSize(int16_t position) { return position == 2 || position == 4 ? 30 : 20; }

}  // namespace

void LoadOperatorWords()
{
    OperatorWords& words = Words();
    for (int16_t i = 0; i < kOperatorWordCount; ++i)
        LoadResString(kWordIds[i], words.words[i], BufferSize(i));
    words.loaded = true;
}

const char* OperatorWord(int16_t position)
{
    if (position < 0 || position >= kOperatorWordCount)
        return "";
    if (!Words().loaded)
        LoadOperatorWords();
    return Words().words[position];
}

const char* EqualityOperatorWord(bool notEqual) { return OperatorWord(notEqual ? 1 : 0); }
