/*
 * Compiles formula text into a token list in postfix order and runs that list over a record with a
 * small stack of values. While compiling, context_ is the record whose field names are looked up;
 * it moves to the related record inside a scope word's parentheses and back afterwards.
 * EvaluateValue works purely in tokens, and Evaluate then copies the outcome into one static
 * storage and returns a pointer to it. What that pointer leads to is told by the list's result
 * type, and its contents last only until the next evaluation.
 */
#include "filters/formula_token_list.h"

#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/res_message.h"
#include "core/string.h"
#include "filters/evaluation_guard.h"
#include "filters/value_arithmetic.h"
#include "model/data_record.h"
#include "model/field_list.h"
#include "model/field_type.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

namespace types = token_types;

// ParseOperand adds the scope's number to this id, so the words must lie in the same order as the
// token_scopes values.
constexpr uint16_t kSumWordId = 6128;      // "SUM", then "AVG", "MIN", "MAX"
constexpr uint16_t kRelatedWordId = 6610;  // "Res"

// The letter N stands for the sign change; AddOperator turns it into Negate through its default
// branch.
const char* const kLevels[3] = {"+-", "*/", "N"};

// What every evaluation gives its result in.
struct ResultStorage {
    double number = 0.0;
    // Minus one means no date, as it does for a blank date field.
    int32_t date = -1;
    int32_t minutes = 0;
    RateValue rate;
    UnitsValue units;
    char emptyText[1] = {};
};
ResultStorage sharedResult;

// Copies the bytes out instead of casting the pointer, so the stored value needs no particular
// alignment. T must match the field's real storage, because its full size is read.
template <class T>
T Read(const void* value)
{
    T x{};
    std::memcpy(&x, value, sizeof x);
    return x;
}

Token StoredValue(DataRecord& holder, int16_t index, DurationUnit unitsUnit)
{
    const FieldValue held = holder.FieldValueOf(index);
    const void* value = held.Data();
    // The unavailable and blank values are marker addresses, not data, so both must be ruled out
    // before anything is read through the pointer.
    if (!value || value == UnavailableValue)
        return Token::Error();
    const int16_t type = holder.FieldTypeOf(index);
    // A blank field of any type but Date counts as the plain number 0, even if it is a duration or
    // a rate.
    if (value == BlankValue)
        return type == Date ? Token::Date(-1) : Token::Number(0.0);
    switch (type) {
    case Integer:
    case YesNo:
        return Token::Number(Read<int16_t>(value));
    case Long:
        return Token::Number(Read<int32_t>(value));
    case Decimal:
        return Token::Number(Read<double>(value));
    case Duration: {
        // Stored minutes are turned into an amount in the record's own unit: with a unit of 60
        // minutes, 90 becomes 1.5.
        const DurationUnit unit = *holder.DurationUnitCell();
        return Token::Duration(Read<int32_t>(value) / double(MinutesPerDurationUnit(unit)), unit);
    }
    case Date:
        return Token::Date(Read<int32_t>(value));
    case Rate: {
        const auto rate = Read<RateValue>(value);
        return Token::Rate(rate.value, rate.unit, rate.perUnit);
    }
    case Units:
        // Only the amount comes from the field; the unit is the one the caller passed in.
        return Token::Units(Read<UnitsValue>(value).value, unitsUnit);
    default:
        return Token::Error();
    }
}

Token AggregateValue(DataRecord* sub, int16_t index, int16_t scope)
{
    // With no related record the aggregate is 0, not an error, so the rest of the formula can
    // still give a value.
    if (!sub)
        return Token::Number(0.0);
    const double aggregate = AggregateField(sub, index, scope);
    // The aggregate itself carries no unit. It is taken from the first related record, or from the
    // related record passed in when the list is empty.
    DataRecord* unitHolder = sub->First(false);
    if (!unitHolder)
        unitHolder = sub;
    const DurationUnit unit = *unitHolder->DurationUnitCell();
    switch (sub->FieldTypeOf(index)) {
    case Integer:
    case Long:
    case Decimal:
    case YesNo:
        return Token::Number(aggregate);
    case Duration:
        return Token::Duration(aggregate / double(MinutesPerDurationUnit(unit)), unit);
    case Date:
        // The latest of no dates is none; an average or sum past the time axis is no date.
        return Token::Date(aggregate >= 0 && aggregate <= double(FarDate) ? int32_t(aggregate) : -1);
    case Rate:
        return Token::Rate(aggregate, unitHolder->FieldRateUnit(index), unitHolder->FieldRatePerUnit(index));
    case Units:
        return Token::Units(aggregate, unit);
    default:
        return Token::Error();
    }
}

// The shapes of the constants, checked before their readers (which pass over characters they
// do not expect): blanks, a number, then what each kind takes after it.
class ConstantShape {
public:
    // Only a reference is kept, so the text must outlive the checker.
    explicit ConstantShape(const std::string& text) : text_(text) {}

    bool IsNumber()
    {
        // Each check starts again from the beginning, which lets one object try the shapes in
        // turn.
        at_ = 0;
        if (!Number())
            return false;
        Take('%');
        return End();
    }
    bool IsUnits()
    {
        at_ = 0;
        if (!Number())
            return false;
        // The unit is optional, so a bare "12" passes this check as well as IsNumber.
        if (!Unit())
            Take('*');
        return End();
    }
    bool IsRate()
    {
        at_ = 0;
        if (!Number())
            return false;
        Unit();
        // The separator is what makes it a rate: the unit letters on either side may be left out,
        // the slash may not.
        if (!Take('/') && !Take('\\'))
            return false;
        Unit();
        return End();
    }

private:
    void Blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    bool Number()
    {
        Blanks();
        // At least one digit is required and a second separator ends the number. With "." as
        // separator, ".5" and "5." pass, "." fails, and "1.2.3" stops before the second point and
        // is then refused by End. No sign is accepted.
        bool digit = false;
        bool separator = false;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == DecimalSeparator() && !separator) {
                separator = true;
            } else {
                break;
            }
        }
        return digit;
    }
    bool Take(char c)
    {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Unit()
    {
        Blanks();
        if (at_ < text_.size() && UnitFromLetter(text_[at_]) != kNoUnit) {
            ++at_;
            return true;
        }
        return false;
    }
    bool End()
    {
        Blanks();
        return at_ == text_.size();
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

// Whether the value fits its storage form: a duration's minutes in 32 bits.
bool Storable(const Token& value)
{
    if (value.type != types::Duration)
        return true;
    // Cut to whole minutes just as Evaluate does, so 2147483647.9 still fits and 2147483648
    // doesn't. Without this test the conversion to int32_t would be undefined for amounts that are
    // too large or not finite.
    const double minutes = std::trunc(value.Amount().Minutes());
    return std::isfinite(minutes) && minutes >= double(INT32_MIN) && minutes <= double(INT32_MAX);
}

bool SameStorage(int16_t resultType, const Token& value)
{
    // Number and Real share one storage form, a double, so either satisfies the other.
    if (resultType == types::Number || resultType == types::Real)
        return value.IsNumber();
    return value.type == resultType;
}

}  // namespace

// A formula computes a number, a duration, a date, a rate, units or a yes/no: exactly the types
// whose values are ordered.
bool FieldAcceptsFormulas(int16_t type) { return IsOrderedType(type); }

FormulaTokenList::FormulaTokenList() { SetSourceText("0"); }

Result FormulaTokenList::Compile(const char* text, DataRecord* context, ErrorReport& report)
{
    context_ = context;
    // A compile broken off inside parentheses can leave entries behind, and LeaveRelatedContext
    // would then return to a record of the earlier run.
    outerContexts_.clear();
    const Result result = CompileText(text, report);
    // The record is borrowed for the compile only; clearing it keeps the list from holding a
    // pointer that may go stale.
    context_ = nullptr;
    return result;
}

void FormulaTokenList::AddOperator(char c)
{
    switch (c) {
    case '+':
        PushHead(Token::Operator(token_operators::Add));
        break;
    case '-':
        PushHead(Token::Operator(token_operators::Subtract));
        break;
    case '*':
        PushHead(Token::Operator(token_operators::Multiply));
        break;
    case '/':
        PushHead(Token::Operator(token_operators::Divide));
        break;
    default:
        PushHead(Token::Operator(token_operators::Negate));
        break;
    }
}

const char* const* FormulaTokenList::OperatorLevels() const { return kLevels; }

// Pushes the outer record only on success. LeaveRelatedContext must therefore follow a successful
// entry only, or it would pop a level that belongs to an enclosing one.
bool FormulaTokenList::EnterRelatedContext()
{
    DataRecord* related = context_ ? context_->RelatedRecord() : nullptr;
    if (!related)
        return false;
    outerContexts_.push_back(context_);
    context_ = related;
    return true;
}

void FormulaTokenList::LeaveRelatedContext()
{
    if (outerContexts_.empty())
        return;
    context_ = outerContexts_.back();
    outerContexts_.pop_back();
}

// Tries a scope word first, then a field name, then a constant, so a field named like a scope word
// is hidden by it and a field name wins over a constant. Returns the type of the token pushed, or
// Error with nothing pushed.
int16_t FormulaTokenList::ParseOperand(const std::string& text)
{
    const Token* head = Head();
    // A scope token at the head means that this text is inside its parentheses, where a constant
    // isn't accepted.
    if (head && head->type == types::Scope) {
        // The one field inside a scope word's parentheses, of the related kind.
        const int16_t index = context_ ? FindFieldByName(*context_, text.c_str()) : -1;
        if (index < 0 || !FieldAcceptsFormulas(context_->FieldTypeOf(index)))
            return types::Error;
        PushHead(Token::Field(index));
        return types::FieldRef;
    }
    if (context_ && context_->RelatedRecord()) {
        // The aggregate words apply where a record has many related ones, the single-record word
        // where it has just one to follow. Elsewhere these words are treated as ordinary names.
        if (context_->HasRelatedRecords()) {
            for (int16_t scope = token_scopes::Sum; scope <= token_scopes::Maximum; ++scope)
                if (CompareNoCase(text.c_str(), LoadResText(uint16_t(kSumWordId + scope)).c_str()) == 0) {
                    PushHead(Token::Scope(scope));
                    return types::Scope;
                }
        } else if (CompareNoCase(text.c_str(), LoadResText(kRelatedWordId).c_str()) == 0) {
            PushHead(Token::Scope(token_scopes::Related));
            return types::Scope;
        }
    }
    if (context_) {
        const int16_t index = FindFieldByName(*context_, text.c_str());
        // A field whose type formulas can't use is passed over, and its text still gets a try as a
        // constant.
        if (index >= 0 && FieldAcceptsFormulas(context_->FieldTypeOf(index))) {
            PushHead(Token::Field(index));
            return types::FieldRef;
        }
    }
    return ParseConstant(text);
}

// A number (with "%"), a rate (its '/' reaches here as '\'), a date, or a units value; each
// only when it takes the whole text.
int16_t FormulaTokenList::ParseConstant(const std::string& text)
{
    const String typed(text.c_str());
    const int16_t length = typed.Length();
    ConstantShape shape(text);
    double number = 0.0;
    // Both tests are needed: the shape rejects stray characters that the parser would skip, and
    // the length shows that it consumed everything. Numbers go first because plain digits also fit
    // the units shape.
    if (shape.IsNumber() && ParsePercent(typed, number) == length) {
        PushHead(Token::Number(number));
        return types::Number;
    }
    RateValue rate{0.0, kNoUnit, kNoUnit};
    if (shape.IsRate() && ParseRate(typed, rate, true) == length) {
        PushHead(Token::Rate(rate.value, rate.unit, rate.perUnit));
        return types::Rate;
    }
    // The variable carries the strict parsing mode in and the parsed date out.
    DateTime date = kStrictDateParse;
    bool dateOnly = true;
    if (ParseDateTimeEx(typed, date, dateOnly) == length) {
        PushHead(Token::Date(date));
        return types::Date;
    }
    UnitsValue units{0.0, kNoUnit};
    if (shape.IsUnits() && ParseUnitsValue(typed, units) == length) {
        PushHead(Token::Units(units.value, units.unit));
        return types::Units;
    }
    return types::Error;
}

Token FormulaTokenList::FetchField(const Token& field, DataRecord* record, int16_t scope)
{
    // A missing related record is an error for a single-record reference, while the aggregates
    // below turn it into 0.
    if (!record)
        return Token::Error();
    if (scope == token_scopes::Record || scope == token_scopes::Related) {
        DataRecord* holder = scope == token_scopes::Related ? record->RelatedRecord() : record;
        if (!holder)
            return Token::Error();
        // The unit handed over for units values is that of the evaluated record, also when the
        // field belongs to the related one.
        return StoredValue(*holder, field.word, *record->DurationUnitCell());
    }
    return AggregateValue(record->RelatedRecord(), field.word, scope);
}

// Operands are pushed and operators replace their operands by the result: "2+3*4", held as 2 3 4 *
// +, leaves 2 12 after the product and 14 after the sum. Any undefined step ends the run with an
// error token.
Token FormulaTokenList::EvaluateValue(DataRecord* record, bool typeProbe)
{
    const std::vector<Token>& tokens = Tokens();
    // Lives until the function returns, since fetching a field can lead to another formula's
    // evaluation.
    EvaluationGuard guard(this, record);
    if (tokens.empty() || guard.Refused())
        return Token::Error();
    Token stack[kStackValues];
    int n = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.type) {
        case types::Operator: {
            const int16_t op = token.word;
            if (op == token_operators::Negate) {
                if (n < 1 || !NegateValue(stack[n - 1], stack[n - 1]))
                    return Token::Error();
                break;
            }
            if (n < 2)
                return Token::Error();
            // Copied because the result is written into the slot that the left operand occupies;
            // the right operand's slot isn't written, so a reference is enough.
            const Token left = stack[n - 2];
            const Token& right = stack[n - 1];
            bool defined = false;
            switch (op) {
            case token_operators::Add:
                defined = AddValues(left, right, stack[n - 2], record);
                break;
            case token_operators::Subtract:
                defined = SubtractValues(left, right, stack[n - 2], record);
                break;
            case token_operators::Multiply:
                defined = MultiplyValues(left, right, stack[n - 2]);
                break;
            case token_operators::Divide:
                // Division is the one operation told that only the result's type is being probed.
                defined = DivideValues(left, right, stack[n - 2], typeProbe);
                break;
            default:
                break;
            }
            if (!defined)
                return Token::Error();
            // The result already sits in the left operand's slot, so dropping the right one
            // finishes the step.
            --n;
            break;
        }
        case types::FieldRef: {
            const bool scoped = i + 1 < tokens.size() && tokens[i + 1].type == types::Scope;
            const Token value = FetchField(token, record, scoped ? tokens[i + 1].word : token_scopes::Record);
            // Refuses one slot early: with room for 8 values, at most 7 are ever held.
            if (value.type == types::Error || n + 1 >= kStackValues)
                return Token::Error();
            stack[n++] = value;
            break;
        }
        // Already taken into account when the field before it was fetched.
        case types::Scope:
            break;
        case types::Number:
        case types::Real:
        case types::Duration:
        case types::Date:
        case types::Rate:
        case types::Units:
            if (n + 1 >= kStackValues)
                return Token::Error();
            stack[n++] = token;
            break;
        default:
            return Token::Error();
        }
    }
    // Leftover operands, or none at all, mean the list isn't a complete expression.
    return n == 1 ? stack[0] : Token::Error();
}

const void* FormulaTokenList::Evaluate(DataRecord* record, bool* probe)
{
    // The flag works both ways: true on entry asks for the type to be set from the value, and it
    // comes back false if no value could be stored.
    const bool probing = probe && *probe;
    const Token value = EvaluateValue(record, probing);
    const bool failed = value.type == types::Error;
    // Outside a probe a successful value never changes the type; it has to match the one already
    // set, or it is refused below.
    if (probing || failed)
        SetResultType(value.type == types::Real ? int16_t(types::Number) : value.type);
    ResultStorage& result = sharedResult;
    // Cleared only after EvaluateValue has finished, because evaluations nested in it use the same
    // storage.
    result = ResultStorage{};
    const int16_t type = ResultType();
    if (failed || !SameStorage(type, value) || !Storable(value)) {
        if (probe)
            *probe = false;
        // Failure still returns a valid pointer, to 0.0, so callers must look at the result type
        // or the probe flag and not test for null.
        return &result.number;
    }
    switch (type) {
    case types::Number:
    case types::Real:
        result.number = value.amount;
        return &result.number;
    case types::Date:
        result.date = value.date;
        return &result.date;
    case types::Rate:
        result.rate = RateValue{value.amount, value.unit, value.perUnit};
        return &result.rate;
    case types::Units:
        result.units = UnitsValue{value.amount, value.unit};
        return &result.units;
    case types::Duration:
        // Cuts toward zero, so 90.7 gives 90 and -90.7 gives -90; Storable has already checked the
        // range.
        result.minutes = int32_t(std::trunc(value.Amount().Minutes()));
        return &result.minutes;
    case types::LongText:
        return result.emptyText;
    default:
        if (probe)
            *probe = false;
        return &result.number;
    }
}
