// Keyword values of criteria: words that stand for a value computed each time a criterion is
// tested. Dates have one, "Today" (the current date at 00:00); other field types have none.
#pragma once

#include <cstdint>
#include <string>

class FieldChoiceList;

using KeywordValue = int32_t (*)();

struct KeywordEntry {
    uint16_t textId = 0;  // 0 ends a table
    KeywordValue value = nullptr;
};

// The keyword table of a field type, ended by an entry of id 0; null for a type without one.
const KeywordEntry* KeywordsForType(int16_t type);
// The position of the keyword whose text equals the text without regard to case, or -1.
int16_t FindKeyword(int16_t type, const char* text);
// The keyword's text; empty for a negative position or a type without keywords.
std::string KeywordText(int16_t type, int16_t position);
void FillKeywordList(int16_t type, FieldChoiceList& list);
// What computes the keyword's value, or null.
KeywordValue KeywordFunction(int16_t type, int16_t position);
