#include "filters/token_list.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "filters/error_report.h"

#include <algorithm>
#include <cstring>

namespace {

// The characters after which a '-' is a unary minus.
constexpr const char* kOperatorChars = "+-*/&^|";
// What the date protection turns a date's separators into; the date parser reads it as one.
constexpr char kProtected = '\\';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

}  // namespace

void TokenList::SetSourceText(const char* text)
{
    source_.assign(text ? text : "");
    if (source_.size() > std::size_t(kSourceChars))
        source_.resize(std::size_t(kSourceChars));
}

void TokenList::Flush()
{
    tokens_.clear();
    TokensChanged();
}

void TokenList::Assign(const TokenList& other)
{
    if (&other == this)
        return;
    tokens_ = other.tokens_;
    source_ = other.source_;
    resultType_ = other.resultType_;
    TokensChanged();
}

void TokenList::Append(const Token& token)
{
    tokens_.push_back(token);
    TokensChanged();
}

Result TokenList::Fail(uint16_t id, int at)
{
    errorAt_ = at;
    return id;
}

Result TokenList::CompileText(const char* text, ErrorReport& report)
{
    Flush();
    building_.clear();
    if (!text)
        text = "";
    const std::size_t length = std::strlen(text);
    if (length > std::size_t(kSourceChars)) {
        // A longer text would be compiled cut, as another expression: it is refused whole.
        report.Set(compile_messages::ImproperSyntax, text);
        return compile_messages::ImproperSyntax;
    }
    std::memcpy(work_, text, length + 1);
    length_ = int(length);
    errorAt_ = 0;
    ProtectDates();
    const Result result = ParsePiece(0, length_);
    if (result.failed()) {
        building_.clear();
        report.Set(result.code(), text + std::min<std::size_t>(std::size_t(errorAt_), length));
        return result;
    }
    tokens_.assign(building_.rbegin(), building_.rend());
    building_.clear();
    source_.assign(text);
    TokensChanged();
    return 0;
}

// A date typed into the text (1/2/93, 1-2-93) stays one operand: its separators become '\'.
// Only a date that starts a word, whose separators stand directly between its fields, is
// protected, so that "10 - 2 - 3" and "Date1 - 1/2/93" stay subtractions.
void TokenList::ProtectDates()
{
    int p = 0;
    while (p < length_ && length_ - p > 4) {
        const char c = work_[p];
        const bool startsWord = IsWordChar(c) && (p == 0 || !IsWordChar(work_[p - 1]));
        if (!startsWord) {
            ++p;
            continue;
        }
        const String rest(work_ + p);
        DateTime value = kStrictDateParse;
        bool dateOnly = true;
        const int used = ParseDateTimeEx(rest, value, dateOnly);
        int32_t day = kStrictDateParse;
        const int dateUsed = used > 0 ? ParseDate(rest, day) : 0;
        bool tight = dateUsed > 0;
        for (int i = p; tight && i < p + dateUsed; ++i) {
            if (work_[i] != '/' && work_[i] != '-')
                continue;
            tight = i > p && i + 1 < length_ && !IsBlank(work_[i - 1]) && !IsBlank(work_[i + 1]);
        }
        if (!tight) {
            while (p < length_ && IsWordChar(work_[p]))
                ++p;
            continue;
        }
        for (int i = p; i < p + dateUsed; ++i)
            if (work_[i] == '/' || work_[i] == '-')
                work_[i] = kProtected;
        p += used;
    }
}

// The position of the operator of the level at which the piece splits, or -1: the rightmost
// one outside parentheses. At the unary level the '-' found is rewritten as 'N'.
int TokenList::FindOperator(int level, int begin, int end)
{
    const char* set = OperatorLevels()[level];
    int depth = 0;
    for (int i = end - 1; i >= begin; --i) {
        const char c = work_[i];
        if (c == ')') {
            ++depth;
            continue;
        }
        if (c == '(') {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (level < 2 ? !std::strchr(set, c) : c != '-')
            continue;
        int before = i - 1;
        while (before >= begin && IsBlank(work_[before]))
            --before;
        const bool first = before < begin;
        if (level < 2) {
            if (c == '-' && (first || std::strchr(kOperatorChars, work_[before])))
                continue;  // a unary minus
            return i;
        }
        if (first || work_[before] != '-') {
            work_[i] = 'N';
            return i;
        }
    }
    return -1;
}

Result TokenList::ParsePiece(int begin, int end)
{
    errorAt_ = begin;
    while (begin < end && IsBlank(work_[begin]))
        ++begin;
    while (end > begin && IsBlank(work_[end - 1]))
        --end;
    if (begin == end)
        return 0;
    for (int level = 0; level < 3; ++level) {
        int at = FindOperator(level, begin, end);
        while (at >= 0) {
            if (at == end - 1)
                return Fail(compile_messages::ImproperSyntax, begin);
            const std::size_t mark = building_.size();
            AddOperator(work_[at]);
            const Result right = ParsePiece(at + 1, end);
            if (right.ok())
                return ParseOperatorPiece(begin, level, at);
            if (work_[at] != '/')
                return right;
            // 50/h: the '/' belongs to the operand (a rate, or a date the protection missed).
            building_.resize(mark);
            work_[at] = kProtected;
            at = FindOperator(level, begin, end);
        }
    }
    if (!std::memchr(work_ + begin, '(', std::size_t(end - begin))) {
        const std::string text(work_ + begin, std::size_t(end - begin));
        if (ParseOperand(text) == token_types::Error)
            return Fail(compile_messages::ImproperSyntax, begin);
        return 0;
    }
    return ParseParenthesisPiece(begin, end);
}

// After the right side of the operator at `at` was read: the left side of a binary operator.
// A unary minus stands at the start of its piece; anything before it is refused.
Result TokenList::ParseOperatorPiece(int begin, int level, int at)
{
    if (level == 2)
        return at == begin ? Result(0) : Fail(compile_messages::ImproperSyntax, begin);
    if (at == begin)
        return Fail(compile_messages::ImproperSyntax, begin);
    return ParsePiece(begin, at);
}

// A piece that ends with parentheses: plain ones group, and after a scope word (SUM, AVG,
// MIN, MAX, Res) they hold the one field the word applies to, read in the related record.
Result TokenList::ParseParenthesisPiece(int begin, int end)
{
    if (work_[end - 1] != ')')
        return Fail(compile_messages::InvalidText, begin);
    const int open = int(static_cast<const char*>(std::memchr(work_ + begin, '(', std::size_t(end - begin))) - work_);
    bool word = false;
    for (int i = begin; i < open; ++i)
        word = word || !IsBlank(work_[i]);
    bool content = false;
    for (int i = open + 1; i < end - 1; ++i)
        content = content || !IsBlank(work_[i]);
    if (!content)
        return Fail(compile_messages::ImproperSyntax, begin);  // "()" holds no operand
    if (!word)
        return ParsePiece(open + 1, end - 1);
    const std::size_t mark = building_.size();
    const Result scope = ParsePiece(begin, open);
    if (scope.failed())
        return scope;
    if (building_.size() != mark + 1 || building_.back().type != token_types::Scope)
        return Fail(compile_messages::ImproperSyntax, begin);
    if (!EnterRelatedContext())
        return Fail(compile_messages::ImproperSyntax, begin);
    const Result inside = ParsePiece(open + 1, end - 1);
    LeaveRelatedContext();
    if (inside.failed())
        return inside;
    if (building_.size() != mark + 2 || building_.back().type != token_types::FieldRef)
        return Fail(compile_messages::ImproperSyntax, open + 1);
    return 0;
}
