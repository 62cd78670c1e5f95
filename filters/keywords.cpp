/*
 * Looks up keywords by field type in tables that pair a text id with the function computing the
 * value. A position found by FindKeyword is a table index, which KeywordText and KeywordFunction
 * accept for the same type. A type without a table counts as having no keywords, so the lookups
 * need no separate null check.
 */
#include "filters/keywords.h"

#include "calendar/date_time.h"
#include "core/res_message.h"
#include "core/string.h"
#include "model/field_descriptor.h"
#include "model/field_type.h"

namespace {

constexpr uint16_t kTodayId = 6656;

const KeywordEntry kDateKeywords[] = {{kTodayId, &TodayAsDateMinutes}, {0, nullptr}};

// Counts up to the entry of id 0, so a table must end with one. The date table gives 1, a null
// table 0.
int16_t KeywordCount(const KeywordEntry* table)
{
    int16_t count = 0;
    while (table && table[count].textId != 0)
        ++count;
    return count;
}

}  // namespace

const KeywordEntry* KeywordsForType(int16_t type) { return type == Date ? kDateKeywords : nullptr; }

int16_t FindKeyword(int16_t type, const char* text)
{
    const KeywordEntry* table = KeywordsForType(type);
    // The words are compared as loaded from the resources, so the text must be in the language of
    // those resources.
    for (int16_t i = 0; i < KeywordCount(table); ++i)
        if (CompareNoCase(LoadResText(table[i].textId).c_str(), text) == 0)
            return i;
    return -1;
}

std::string KeywordText(int16_t type, int16_t position)
{
    const KeywordEntry* table = KeywordsForType(type);
    if (position < 0 || position >= KeywordCount(table))
        return {};
    return LoadResText(table[position].textId);
}

void FillKeywordList(int16_t type, FieldChoiceList& list)
{
    const KeywordEntry* table = KeywordsForType(type);
    for (int16_t i = 0; i < KeywordCount(table); ++i)
        list.AddString(LoadResText(table[i].textId).c_str());
}

KeywordValue KeywordFunction(int16_t type, int16_t position)
{
    const KeywordEntry* table = KeywordsForType(type);
    if (position < 0 || position >= KeywordCount(table))
        return nullptr;
    return table[position].value;
}
