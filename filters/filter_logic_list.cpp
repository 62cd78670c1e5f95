/*
 * Turns filter logic text into a list of tokens in postfix order and evaluates that list against
 * records. The parsing hooks add operator and criterion tokens, and TokensChanged then works out
 * where each operand begins, which lets EvaluateNode and CostOf walk the flat list as a tree from
 * its last token backwards. The first evaluation also settles which side of each AND and OR to try
 * first, from estimated costs. A list that does not form one expression goes to a plain stack walk
 * instead.
 */
#include "filters/filter_logic_list.h"

#include "filters/filter.h"
#include "filters/filter_criterion.h"
#include "model/data_record.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

namespace types = token_types;

// Weakest binding first. OR and XOR share a level, so neither takes precedence over the other.
const char* const kLevels[3] = {"+|^", "*&", "N"};

// Logics of this depth evaluate on the machine stack, deeper ones on an allocated one.
constexpr int kInPlaceDepth = 32;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string CriterionLetter(int16_t position)
{
    if (position < 0)
        return {};
    // The letter cycles every 26 positions and the number counts the completed cycles from 0:
    // position 25 is Z, 26 is A0, and 53 is B1 (53 % 26 = 1, 53 / 26 - 1 = 1).
    std::string letter(1, char('A' + position % 26));
    if (position >= 26)
        letter += std::to_string(position / 26 - 1);
    return letter;
}

int16_t ParseCriterionLetter(int16_t count, const char* text)
{
    if (!text || !IsAsciiLetter(text[0]))
        return -1;
    // Clearing bit 0x20 turns an ASCII lower case letter into its capital. IsAsciiLetter has
    // already ruled out other characters, which this would garble.
    const char letter = char(text[0] & ~0x20);
    long position = letter - 'A';
    if (text[1] != '\0') {
        if (text[1] < '0' || text[1] > '9')
            return -1;
        long number = 0;
        for (const char* p = text + 1; *p >= '0' && *p <= '9'; ++p) {
            number = number * 10 + (*p - '0');
            // Stopping here keeps a long run of digits from overflowing number. No int16_t count
            // could reach such a position anyway.
            if (number > 32767)
                return -1;
        }
        // The inverse of CriterionLetter: the bare letters take the first 26 positions, so B1 is 1
        // + (1 + 1) * 26 = 53.
        position += (number + 1) * 26;
    }
    // The comparison is made in long, before narrowing, so a large position is refused rather than
    // wrapped into a valid one.
    return position < count ? int16_t(position) : int16_t(-1);
}

Result FilterLogicList::Compile(const char* text, Filter& filter, ErrorReport& report)
{
    // ParseOperand needs the filter to look up its criteria. The pointer is lent for this one
    // compile and cleared on success and failure alike, so no later call can use a stale filter.
    filter_ = &filter;
    const Result result = CompileText(text, report);
    filter_ = nullptr;
    return result;
}

void FilterLogicList::AddOperator(char c)
{
    switch (c) {
    case '*':
    case '&':
        PushHead(Token::Operator(token_operators::And));
        break;
    case '+':
    case '|':
        PushHead(Token::Operator(token_operators::Or));
        break;
    case '^':
        PushHead(Token::Operator(token_operators::Xor));
        break;
    default:
        PushHead(Token::Operator(token_operators::Not));
        break;
    }
}

int16_t FilterLogicList::ParseOperand(const std::string& text)
{
    if (!filter_)
        return types::Error;
    const int16_t position = ParseCriterionLetter(filter_->CriterionCount(), text.c_str());
    if (position < 0)
        return types::Error;
    // The token holds the criterion itself, not its position, which is why a copied filter has to
    // call RepointCriteria.
    PushHead(Token::Criterion(filter_->CriterionAt(position)));
    return types::Criterion;
}

const char* const* FilterLogicList::OperatorLevels() const { return kLevels; }

// Simulates the postfix evaluation without values: open holds the end position of each finished
// operand, and an operator replaces its operands with itself. For A&B|C the tokens are A B & C |,
// and firstOf_ becomes 0 1 0 3 0. The greatest size of open is the stack depth the logic needs,
// here 2.
void FilterLogicList::TokensChanged()
{
    const std::vector<Token>& tokens = Tokens();
    firstOf_.assign(tokens.size(), 0);
    std::vector<std::size_t> open;  // the last tokens of the expressions not yet combined
    std::size_t deepest = 0;
    bool wellFormed = true;
    for (std::size_t i = 0; i < tokens.size() && wellFormed; ++i) {
        const Token& token = tokens[i];
        if (token.type == types::Criterion) {
            firstOf_[i] = i;
        } else if (token.type == types::Operator && token.word == token_operators::Not && !open.empty()) {
            firstOf_[i] = firstOf_[open.back()];
            open.pop_back();
        } else if (token.type == types::Operator && open.size() >= 2 &&
                   (token.word == token_operators::And || token.word == token_operators::Or ||
                    token.word == token_operators::Xor)) {
            // The right operand is on top and is dropped. The combined expression begins where the
            // left one does.
            open.pop_back();
            firstOf_[i] = firstOf_[open.back()];
            open.pop_back();
        } else {
            wellFormed = false;
            break;
        }
        open.push_back(i);
        deepest = std::max(deepest, open.size());
    }
    // One expression must remain at the end. An empty list also counts as well formed, since it
    // passes every record.
    wellFormed_ = tokens.empty() || (wellFormed && open.size() == 1);
    // The order is indexed by token position, so it means nothing for a changed list.
    rightFirst_.clear();
    // The stack walk of a list that is no one expression still has room for every operand.
    int operands = 0;
    for (const Token& token : tokens)
        operands += token.type == types::Criterion ? 1 : 0;
    stackNeeded_ = wellFormed_ ? int(deepest) : operands;
}

void FilterLogicList::RepointCriteria(const std::function<FilterCriterion*(FilterCriterion*)>& counterpart)
{
    for (Token& token : MutableTokens())
        if (token.type == types::Criterion)
            token.criterion = counterpart(token.criterion);
    // The order came from the costs of the former criteria. The shape of the logic is unchanged,
    // so firstOf_ and stackNeeded_ still hold.
    rightFirst_.clear();
}

bool FilterLogicList::Evaluate(DataRecord& record, bool checkOnly, bool* complete) const
{
    const std::vector<Token>& tokens = Tokens();
    if (complete)
        *complete = true;
    if (tokens.empty())
        return true;
    if (!wellFormed_)
        return EvaluateByStack(record, checkOnly, complete);
    OrderFor(record);
    // In postfix order the last token is the root of the expression.
    return EvaluateNode(tokens.size() - 1, record, checkOnly);
}

void FilterLogicList::OrderFor(DataRecord& record) const
{
    // A filter tests the records of its own kind: the order worked out for the first record
    // serves the rest.
    if (rightFirst_.size() == Tokens().size())
        return;
    // Giving the vector its full size also marks the order as worked out, which is what the test
    // above looks for.
    rightFirst_.assign(Tokens().size(), 0);
    (void)CostOf(Tokens().size() - 1, record, 0, &rightFirst_);
}

int FilterLogicList::EstimatedCost(DataRecord& record, int depth) const
{
    if (Tokens().empty())
        return 0;
    if (!wellFormed_) {
        int cost = 0;
        for (const Token& token : Tokens())
            if (token.type == types::Criterion && token.criterion)
                cost += token.criterion->EstimatedCost(record, depth);
        return cost;
    }
    return CostOf(Tokens().size() - 1, record, depth, nullptr);
}

int FilterLogicList::CostOf(std::size_t at, DataRecord& record, int depth, std::vector<uint8_t>* order) const
{
    const Token& token = Tokens()[at];
    if (token.type == types::Criterion)
        return token.criterion ? token.criterion->EstimatedCost(record, depth) : 1;
    if (token.word == token_operators::Not)
        return CostOf(at - 1, record, depth, order);
    const std::size_t right = at - 1;
    // The left operand ends just before the first token of the right one.
    const int leftCost = CostOf(firstOf_[right] - 1, record, depth, order);
    const int rightCost = CostOf(right, record, depth, order);
    // XOR needs both operands whatever the first one gives, so neither is discounted and its order
    // entry stays 0.
    if (token.word == token_operators::Xor)
        return leftCost + rightCost;
    // The second operand is needed about half the time.
    const bool swap = rightCost < leftCost;
    if (order)
        (*order)[at] = swap ? 1 : 0;
    // The operand tried second counts half. With left 10 and right 4 the right goes first and the
    // cost is 4 + 10 / 2 = 9, against 12 the other way round.
    return swap ? rightCost + leftCost / 2 : leftCost + rightCost / 2;
}

bool FilterLogicList::EvaluateNode(std::size_t at, DataRecord& record, bool checkOnly) const
{
    const Token& token = Tokens()[at];
    // A token without a criterion counts as failed, except under checkOnly.
    if (token.type == types::Criterion)
        return checkOnly || (token.criterion && token.criterion->Test(record));
    if (token.word == token_operators::Not)
        return !EvaluateNode(at - 1, record, checkOnly);
    const std::size_t right = at - 1;
    const std::size_t left = firstOf_[right] - 1;
    const bool rightFirst = rightFirst_[at] != 0;
    const bool first = EvaluateNode(rightFirst ? right : left, record, checkOnly);
    const std::size_t second = rightFirst ? left : right;
    switch (token.word) {
    case token_operators::And:
        // The short circuit skips the second operand, and with it the criterion tests below it,
        // once the first decides the result.
        return first && EvaluateNode(second, record, checkOnly);
    case token_operators::Or:
        return first || EvaluateNode(second, record, checkOnly);
    default:
        return first != EvaluateNode(second, record, checkOnly);
    }
}

bool FilterLogicList::EvaluateByStack(DataRecord& record, bool checkOnly, bool* complete) const
{
    const std::vector<Token>& tokens = Tokens();
    // The stack is as deep as the list needs, never a fixed size it could outgrow.
    unsigned char inPlace[kInPlaceDepth];
    std::vector<unsigned char> allocated;
    unsigned char* stack = inPlace;
    const int capacity = std::max(stackNeeded_, 1);
    if (capacity > kInPlaceDepth) {
        allocated.resize(std::size_t(capacity));
        stack = allocated.data();
    }
    // Gives a defined answer, a pass, when the walk stops before the first operand is stored.
    stack[0] = 1;
    int n = 0;
    bool wellFormed = true;
    for (const Token& token : tokens) {
        // The bound guards the write. A criterion that found the stack full would fall through to
        // the next test and end the walk as malformed.
        if (token.type == types::Criterion && n < capacity) {
            stack[n++] = checkOnly || (token.criterion && token.criterion->Test(record)) ? 1 : 0;
            continue;
        }
        if (token.type != types::Operator) {
            wellFormed = false;
            break;
        }
        if (token.word == token_operators::Not) {
            if (n < 1) {
                wellFormed = false;
                break;
            }
            stack[n - 1] = stack[n - 1] ? 0 : 1;
            continue;
        }
        if (n < 2) {
            wellFormed = false;
            break;
        }
        // The operands were pushed left then right. The result overwrites the left one, and the
        // decrement at the end of the loop drops the right.
        const bool left = stack[n - 2] != 0;
        const bool right = stack[n - 1] != 0;
        switch (token.word) {
        case token_operators::And:
            stack[n - 2] = left && right;
            break;
        case token_operators::Or:
            stack[n - 2] = left || right;
            break;
        case token_operators::Xor:
            stack[n - 2] = left != right;
            break;
        default:
            wellFormed = false;
            break;
        }
        if (!wellFormed)
            break;
        --n;
    }
    if (complete)
        *complete = wellFormed;
    return stack[0] != 0;
}
