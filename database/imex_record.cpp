/*
 * Presents one data record to the import and export code as columns: their names, types, widths,
 * flags and texts, plus the way back from a typed name to a field. A field id packs a field index
 * with modifier bits that split a scaled value into a number part and a unit part. SelectField
 * unpacks an id into currentField_ and currentModifiers_, and the naming, typing and text methods
 * read that shared selection, so a nested call may move it and some callers select again. On
 * output, LineStepOf classifies a column once, and FieldToText, ShownFieldText, StoredLongText or
 * RemainStartText then produce its text per record. What is learned about a column, such as its
 * text source and reader, is kept in the column itself.
 */
#include "database/imex_record.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "database/exact_number.h"
#include "database/imex_row_adapter.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/successor_lists.h"
#include "model/data_record.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "model/field_name_index.h"
#include "model/field_text.h"
#include "model/field_type.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/classlib/list_box.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Width of a scale column, which holds the unit part of a value and not the number.
constexpr int16_t kScaleWidth = 3;
// Beyond every field position: no match yet.
constexpr int16_t kNoPosition = std::numeric_limits<int16_t>::max();

// The static lives inside the function so that it is built on first use, whichever source file's
// start-up code asks first.
ImexNamingAnswers& NamingAnswers()
{
    static ImexNamingAnswers answers;
    return answers;
}

// Negative ids mean "no field". The sign is tested first because -1 has all its bits set and would
// otherwise seem to carry the modifiers.
bool HasModifier(int16_t id) { return id >= 0 && (id & kModifierBits) != 0; }
// A negative id comes back unchanged; masking it would turn -1 into some other number that no
// longer says "no field" plainly.
int16_t IndexOf(int16_t id) { return id < 0 ? id : int16_t(id & ~kModifierBits); }

}  // namespace

void SetImexNamingAnswers(const ImexNamingAnswers& answers) { NamingAnswers() = answers; }

// Answers false until naming answers with this callback have been installed.
bool ImexEnglishColumnNames()
{
    return NamingAnswers().englishColumnNames && NamingAnswers().englishColumnNames();
}

// Null while no callback is installed, so the callers here test the template before using it.
ImexRecord* ImexKeyTemplate(int16_t keyIndex)
{
    return NamingAnswers().keyTemplate ? NamingAnswers().keyTemplate(keyIndex) : nullptr;
}

ImexRecord::ImexRecord(DataRecord* record)
    : record_(record), tableCode_(record ? TableCodeOfKindName(record->KindNameId()) : imex_tables::None)
{
}

// The cast is done once and remembered. A failed cast gives null, which is a valid answer too, so
// the separate flag and not the pointer tells whether the question was asked.
ImexRowAdapter* ImexRecord::RowAdapter() const
{
    if (!rowAdapterKnown_) {
        rowAdapter_ = dynamic_cast<ImexRowAdapter*>(record_);
        rowAdapterKnown_ = true;
    }
    return rowAdapter_;
}

// Splits an id into index and modifiers for the methods that follow. For example, 12 | kScaleBit
// selects field 12 with kScaleBit set; -1 selects -1 with no modifiers, which the callers then
// refuse with a test for a negative index.
void ImexRecord::SelectField(int16_t id)
{
    if (id < 0) {
        currentField_ = id;
        currentModifiers_ = 0;
        return;
    }
    currentField_ = IndexOf(id);
    currentModifiers_ = int16_t(id & kModifierBits);
}

bool ImexRecord::IsFieldOrKey(int16_t id, uint16_t kind) const
{
    return (kind == imex_kinds::Field || kind == imex_kinds::Key) && id >= 0;
}

// An index outside the record's fields, or a missing record, gives an empty name and not an error.
std::string ImexRecord::ShortName(int16_t index)
{
    if (!record_ || index < 0 || index >= record_->TotalFieldCount())
        return std::string();
    char buffer[kFieldNameBuffer] = {};
    record_->GetFieldName(index, buffer);
    return buffer;
}

std::string ImexRecord::EnglishName(int16_t index)
{
    // The program has one language: records other than the row adapters are named in English
    // by their short names.
    if (ImexRowAdapter* adapter = RowAdapter())
        return adapter->EnglishName(index);
    return ShortName(index);
}

// Builds the name a user sees, with the variant marked by a suffix. The same suffixes are taken
// off again in FindFieldByDisplayName, so a change here has to be made there as well.
std::string ImexRecord::NameOf(int16_t id, uint16_t kind, bool english)
{
    SelectField(id);
    const int16_t index = currentField_;
    switch (kind) {
    case imex_kinds::Field: {
        if (index < 0)
            return std::string();
        std::string name = english ? EnglishName(index) : ShortName(index);
        if (currentModifiers_ & kNoScaleBit)
            name += ImexKeyword(imex_words::NoScaleSuffix);
        else if (currentModifiers_ & kScaleBit)
            name += ImexKeyword(imex_words::ScaleSuffix);
        return name;
    }
    case imex_kinds::Key:
        if (index < 0)
            return std::string();
        return (english ? EnglishName(index) : ShortName(index)) + ImexKeyword(imex_words::KeySuffix);
    case imex_kinds::ExtKey: {
        const ImexKeyField* entry = KeyFieldEntry(id);
        ImexRecord* keyTemplate = ImexKeyTemplate(id);
        if (!entry || !keyTemplate)
            return std::string();
        std::string name;
        // Entry 3 is the predecessor's key. The prefix keeps its name apart from that of the task
        // key, entry 1, when both use the same field.
        if (id == 3)
            name = ImexKeyword((english ? imex_words::EnglishPrefixes : imex_words::LocalPrefixes) + imex_prefixes::Pred);
        name += english ? keyTemplate->EnglishDisplayName(entry->fieldId, imex_kinds::Field)
                        : keyTemplate->DisplayName(entry->fieldId, imex_kinds::Field);
        // The key template may be this very object, and naming its field then moved the selection
        // to entry->fieldId. Selecting again leaves the state the caller expects.
        SelectField(id);
        return name + ImexKeyword(imex_words::ExtKeySuffix);
    }
    case imex_kinds::Extra: {
        const ImexRowDescriptor* extra = ExtraField(id);
        return extra ? (english ? extra->englishName : extra->displayName) : std::string();
    }
    default:
        return std::string();
    }
}

std::string ImexRecord::DisplayName(int16_t id, uint16_t kind) { return NameOf(id, kind, false); }

// The pointer refers to one string shared by all ImexRecord objects and holds until the next call
// on any of them. Copy the text before asking for a second name.
const char* ImexRecord::DisplayNameText(int16_t id, uint16_t kind)
{
    static std::string shared;
    shared = DisplayName(id, kind);
    return shared.c_str();
}

std::string ImexRecord::EnglishDisplayName(int16_t id, uint16_t kind) { return NameOf(id, kind, true); }

// Like NameOf, but the variant is marked by a prefix, and the language follows
// ImexEnglishColumnNames instead of a parameter. The result is a base: nothing here makes it
// unique within a list or limits its length.
std::string ImexRecord::ColumnBaseName(int16_t id, uint16_t kind)
{
    const bool english = ImexEnglishColumnNames();
    const int prefixes = english ? imex_words::EnglishPrefixes : imex_words::LocalPrefixes;
    SelectField(id);
    switch (kind) {
    case imex_kinds::Field: {
        if (currentField_ < 0)
            return std::string();
        const std::string name = english ? EnglishName(currentField_) : ShortName(currentField_);
        if (currentModifiers_ & kScaleBit)
            return ImexKeyword(prefixes + imex_prefixes::Scale) + name;
        if (currentModifiers_ & kNoScaleBit)
            return ImexKeyword(prefixes + imex_prefixes::NoScale) + name;
        return name;
    }
    case imex_kinds::Key:
        if (currentField_ < 0)
            return std::string();
        return ImexKeyword(prefixes + imex_prefixes::Key) +
               (english ? EnglishName(currentField_) : ShortName(currentField_));
    case imex_kinds::ExtKey: {
        const ImexKeyField* entry = KeyFieldEntry(id);
        ImexRecord* keyTemplate = ImexKeyTemplate(id);
        if (!entry || !keyTemplate)
            return std::string();
        std::string name = ImexKeyword(prefixes + imex_prefixes::ExtKey);
        // Takes just the first two characters of the predecessor prefix, after the external-key
        // prefix; a shorter word is taken whole.
        if (id == 3)
            name += ImexKeyword(prefixes + imex_prefixes::Pred).substr(0, 2);
        name += english ? keyTemplate->EnglishDisplayName(entry->fieldId, imex_kinds::Field)
                        : keyTemplate->DisplayName(entry->fieldId, imex_kinds::Field);
        SelectField(id);
        return name;
    }
    case imex_kinds::Extra: {
        const ImexRowDescriptor* extra = ExtraField(id);
        return extra ? (english ? extra->englishName : extra->displayName) : std::string();
    }
    default:
        return std::string();
    }
}

// The modifiers are tested before the field's own type because a split column no longer has that
// type: the number part is a Number and the unit part a Text. Fields after the built-in ones count
// as Text, and a reference to another record's field takes the type of the field it leads to.
int16_t ImexRecord::FieldType(int16_t id, uint16_t kind)
{
    SelectField(id);
    switch (kind) {
    case imex_kinds::Field:
    case imex_kinds::Key: {
        if (currentField_ < 0 || !record_)
            return imex_types::None;
        if (currentModifiers_ & kNoScaleBit)
            return imex_types::Number;
        if (currentModifiers_ & kScaleBit)
            return imex_types::Text;
        if (currentField_ >= record_->BuiltInFieldCount())
            return imex_types::Text;
        const int16_t type = record_->FieldTypeOf(currentField_);
        if (type == RecordRef)
            return record_->ResolvedFieldType(currentField_);
        return type;
    }
    case imex_kinds::ExtKey: {
        const ImexKeyField* entry = KeyFieldEntry(id);
        ImexRecord* keyTemplate = ImexKeyTemplate(id);
        const int16_t type = entry && keyTemplate ? keyTemplate->FieldType(entry->fieldId, imex_kinds::Field)
                                                  : int16_t(imex_types::None);
        SelectField(id);
        return type;
    }
    case imex_kinds::Extra: {
        const ImexRowDescriptor* extra = ExtraField(id);
        return extra ? extra->type : imex_types::None;
    }
    default:
        return imex_types::None;
    }
}

// A scale column gets its own small width, while a no-scale column keeps the full width of its
// field. An external key is as wide as the field its key-table entry names in the other table.
// Zero stands for an unknown field or kind.
int16_t ImexRecord::DefaultWidth(int16_t id, uint16_t kind)
{
    SelectField(id);
    switch (kind) {
    case imex_kinds::Field:
    case imex_kinds::Key:
        if (currentField_ < 0 || !record_ || currentField_ >= record_->TotalFieldCount())
            return 0;
        if (currentModifiers_ & kScaleBit)
            return kScaleWidth;
        return record_->FieldCharWidth(currentField_);
    case imex_kinds::ExtKey: {
        const ImexKeyField* entry = KeyFieldEntry(id);
        ImexRecord* keyTemplate = ImexKeyTemplate(id);
        const int16_t width = entry && keyTemplate ? keyTemplate->DefaultWidth(entry->fieldId, imex_kinds::Field) : 0;
        SelectField(id);
        return width;
    }
    case imex_kinds::Extra: {
        const ImexRowDescriptor* extra = ExtraField(id);
        return extra ? extra->width : 0;
    }
    default:
        return 0;
    }
}

// Answers for the record held now; another record of the same kind may answer differently.
// External keys, extra fields and fields out of range are reported as not read-only.
bool ImexRecord::IsReadOnly(int16_t id, uint16_t kind)
{
    SelectField(id);
    // (A built-in field is always one of the record's: the count of every field, filters
    // among them, is asked only of the others.)
    if (!IsFieldOrKey(id, kind) || !record_ ||
        (currentField_ >= record_->BuiltInFieldCount() && currentField_ >= record_->TotalFieldCount()))
        return false;
    return record_->IsFieldReadOnly(currentField_);
}

// An empty result means that the answer varies by record and IsReadOnly has to be asked for each
// one. A true or false may be reused for the whole table.
std::optional<bool> ImexRecord::ReadOnlyForEveryRecord(int16_t id, uint16_t kind)
{
    SelectField(id);
    if (!IsFieldOrKey(id, kind) || !record_ ||
        (currentField_ >= record_->BuiltInFieldCount() && currentField_ >= record_->TotalFieldCount()))
        return false;
    // Without a handler of its own, a field is read-only by its descriptor alone, which every
    // record of the kind shares.
    if (record_->DescriptorAt(currentField_).readOnlyHandler)
        return std::nullopt;
    return record_->IsFieldReadOnly(currentField_);
}

// Modifiers are ignored, so a variant has the flags of its base field. This call moves the
// selection, which is why InputOrder selects its field again afterwards.
uint16_t ImexRecord::ImexFlags(int16_t id, uint16_t kind)
{
    SelectField(id);
    if (!IsFieldOrKey(id, kind) || !record_)
        return 0;
    if (currentField_ < record_->BuiltInFieldCount())
        return record_->FieldExchangeFlags(currentField_);
    if (currentField_ < record_->FixedFieldCount())
        return imex_flags::WidthChosen;  // a formula field
    return 0;
}

bool ImexRecord::IsScaleVariant(int16_t id, uint16_t kind) const { return IsFieldOrKey(id, kind) && HasModifier(id); }

// Task fields take the answer from their descriptor's flag, other tables from the exchange flags.
// A task field after the built-in ones is refused first, since it has no built-in descriptor to
// look at.
bool ImexRecord::NeedsSchedule(int16_t id, uint16_t kind)
{
    if (!IsFieldOrKey(id, kind) || !record_)
        return false;
    if (tableCode_ == imex_tables::Task) {
        SelectField(id);
        if (currentField_ >= record_->BuiltInFieldCount())
            return false;
        return record_->BuiltInDescriptor(currentField_).Has(FieldFlag::ScheduleBeforeEdit);
    }
    return (ImexFlags(id, kind) & imex_flags::ScheduleFirst) != 0;
}

// The place of a column when a line is applied to a record, or -1 when the column is not set by
// this route. The number part of a split value stands for the field, so 12 | kNoScaleBit gives 12
// on a model record, while 12 | kScaleBit gives -1. The kind test comes first and also removes
// negative ids, whose bits would pass for modifiers.
int16_t ImexRecord::InputOrder(int16_t id, uint16_t kind)
{
    if (!IsFieldOrKey(id, kind) || !record_ || (id & kScaleBit))
        return -1;
    SelectField(id);
    const int16_t index = currentField_;
    if (index >= record_->BuiltInFieldCount())
        return -1;
    if (ImexFlags(id, kind) & imex_flags::NeverImported)
        return -1;
    SelectField(id);
    if (ImexRowAdapter* adapter = RowAdapter())
        return adapter->InputOrder(index);
    // The model's records are set in field order.
    return index;
}

namespace {

// A field that has several of the flags in the mask is counted once, so the result is a number of
// fields and not of flags.
int16_t CountBuiltIn(ImexRecord& record, uint16_t mask)
{
    int16_t count = 0;
    for (int16_t i = 0; i < record.BuiltInFieldCount(); ++i)
        if (record.ImexFlags(i, imex_kinds::Field) & mask)
            ++count;
    return count;
}

}  // namespace

int16_t ImexRecord::CountScalableFields() { return CountBuiltIn(*this, imex_flags::Scalable); }

int16_t ImexRecord::CountKeyCapableFields() { return CountBuiltIn(*this, imex_flags::KeyCapable | imex_flags::RowKey); }

// The first flagged field in field order wins if several are flagged; -1 means that the table has
// no default key.
int16_t ImexRecord::FirstDefaultKeyField()
{
    for (int16_t i = 0; i < BuiltInFieldCount(); ++i)
        if (ImexFlags(i, imex_kinds::Field) & imex_flags::DefaultKey)
            return i;
    return -1;
}

int16_t ImexRecord::CountExtraFields() const
{
    int16_t count = 0;
    for (int16_t i = 0; i < kExtraFieldCount; ++i) {
        const ImexRowDescriptor* extra = ExtraField(i);
        if (extra && extra->table == tableCode_)
            ++count;
    }
    return count;
}

// Looks the text up through the name index and falls back to ScanForDisplayName, with the same
// order of preference on both ways. The kind is written just when a field is found; with -1 it
// keeps the caller's value.
int16_t ImexRecord::FindFieldByDisplayName(const char* text, uint16_t& kind)
{
    if (!text || !record_)
        return -1;
    // The names are tried position by position: at each, the external key, the extra field,
    // the field, its no-scale and scale variants and its key. The built-in fields' names come
    // from the kind's name index; the positions after them are looked at one by one.
    const std::shared_ptr<const FieldNameIndex> names = BuiltInNames();
    if (!names)
        return ScanForDisplayName(text, kind, 0);
    // The best candidate so far: the lowest position wins, and the rank decides between matches at
    // one position. If the text fits field 7 (rank 2) and extra field 4 (rank 1), the extra field
    // wins by position; if the field is also 4, it wins by rank. The ranks repeat the order of the
    // tests in ScanForDisplayName, and both must change together.
    struct Match {
        int16_t position = kNoPosition;
        int16_t rank = 0;
        int16_t id = -1;
        uint16_t kind = imex_kinds::Field;
    } best;
    const auto offer = [&best](int16_t position, int16_t rank, int16_t id, uint16_t matchKind) {
        if (position < best.position || (position == best.position && rank < best.rank))
            best = Match{position, rank, id, matchKind};
    };
    const std::string_view typed(text);
    // Flags of 0 admit every field. For variants and keys the flag test mirrors the scan, which
    // forms such names just for fields that have the flag.
    const auto offerField = [&](std::string_view name, int16_t rank, uint16_t flags, int16_t modifier,
                                uint16_t matchKind) {
        const int16_t f = names->FirstExact(
            name, [&](int16_t index) { return flags == 0 || (ImexFlags(index, imex_kinds::Field) & flags) != 0; });
        if (f >= 0)
            offer(f, rank, int16_t(f | modifier), matchKind);
    };
    // No value means that the suffix is absent. A text that is nothing but the suffix gives an
    // empty base, which is a different answer and is still looked up.
    const auto withoutSuffix = [&typed](const std::string& suffix) -> std::optional<std::string_view> {
        if (typed.size() < suffix.size() || typed.substr(typed.size() - suffix.size()) != suffix)
            return std::nullopt;
        return typed.substr(0, typed.size() - suffix.size());
    };
    offerField(typed, 2, 0, 0, imex_kinds::Field);
    if (const auto base = withoutSuffix(ImexKeyword(imex_words::NoScaleSuffix)))
        offerField(*base, 3, imex_flags::Scalable, kNoScaleBit, imex_kinds::Field);
    if (const auto base = withoutSuffix(ImexKeyword(imex_words::ScaleSuffix)))
        offerField(*base, 4, imex_flags::Scalable, kScaleBit, imex_kinds::Field);
    if (const auto base = withoutSuffix(ImexKeyword(imex_words::KeySuffix)))
        offerField(*base, 5, imex_flags::KeyCapable | imex_flags::RowKey, 0, imex_kinds::Key);
    // An external key's name is empty (without its entry or template) or ends in the suffix.
    if (typed.empty() || withoutSuffix(ImexKeyword(imex_words::ExtKeySuffix)))
        for (int16_t i = 0; i < 4; ++i)
            if (DisplayName(i, imex_kinds::ExtKey) == typed)
                offer(i, 0, i, imex_kinds::ExtKey);
    for (int16_t i = 0; i < kExtraFieldCount; ++i) {
        const ImexRowDescriptor* extra = ExtraField(i);
        if (extra && extra->table == tableCode_ && extra->displayName == typed)
            offer(i, 1, i, imex_kinds::Extra);
    }
    // A match counts here only within the positions the index covers. With 30 built-in fields, an
    // extra field matched at position 32 must still compete with a later field at position 31, so
    // the scan takes over from position 30 and finds the lower one. kNoPosition fails this test
    // too and leads to the same scan.
    if (best.position < names->Count()) {
        kind = best.kind;
        return best.id;
    }
    return ScanForDisplayName(text, kind, names->Count());
}

// Gives the name index only if it can stand for the built-in fields exactly: the table exists, has
// as many fields as the record reports, and its index is complete. Otherwise null sends the search
// to the slow scan from position 0. The shared pointer keeps the index alive while a search uses
// it.
std::shared_ptr<const FieldNameIndex> ImexRecord::BuiltInNames() const
{
    const FieldTable* table = record_ ? record_->BuiltInFieldTable() : nullptr;
    if (!table || table->Count() != record_->BuiltInFieldCount())
        return nullptr;
    std::shared_ptr<const FieldNameIndex> names = table->Names();
    return names->Complete() ? names : nullptr;
}

// The plain form of the search, from a given position on. It makes each name through DisplayName,
// which is costly, so it normally runs just over the positions after the built-in fields.
int16_t ImexRecord::ScanForDisplayName(const char* text, uint16_t& kind, int16_t from)
{
    const int16_t total = TotalFieldCount();
    // One counter serves as field position and as extra-field index, so the loop runs to the
    // greater of the two counts.
    const int16_t end = total > kExtraFieldCount ? total : int16_t(kExtraFieldCount);
    for (int16_t i = from; i < end; ++i) {
        if (i < 4 && DisplayName(i, imex_kinds::ExtKey) == text) {
            kind = imex_kinds::ExtKey;
            return i;
        }
        if (i < kExtraFieldCount) {
            const ImexRowDescriptor* extra = ExtraField(i);
            if (extra && extra->table == tableCode_ && extra->displayName == text) {
                kind = imex_kinds::Extra;
                return i;
            }
        }
        if (i < total) {
            // A position is not an index: the name is made for, and the answer given as, the field
            // that FieldIndexAt returns. A position that leads to no field is passed over.
            const int16_t f = FieldIndexAt(i);
            if (f < 0 || f >= total)
                continue;
            if (DisplayName(f, imex_kinds::Field) == text) {
                kind = imex_kinds::Field;
                return f;
            }
            const uint16_t flags = ImexFlags(f, imex_kinds::Field);
            if (flags & imex_flags::Scalable) {
                for (const int16_t variant : {int16_t(f | kNoScaleBit), int16_t(f | kScaleBit)}) {
                    if (DisplayName(variant, imex_kinds::Field) == text) {
                        kind = imex_kinds::Field;
                        return variant;
                    }
                }
            }
            if ((flags & (imex_flags::KeyCapable | imex_flags::RowKey)) && DisplayName(f, imex_kinds::Key) == text) {
                kind = imex_kinds::Key;
                return f;
            }
        }
    }
    return -1;
}

// Accepts plain field names and, for tasks, the extra field "Remain Start"; suffixed variants and
// keys are not recognized. As in the display-name search, the kind is untouched when the result is
// -1.
int16_t ImexRecord::FindFieldByShortName(const char* text, uint16_t& kind)
{
    if (!text || !record_)
        return -1;
    const int16_t index = FindFieldByName(*record_, text);
    if (index >= 0) {
        kind = imex_kinds::Field;
        return index;
    }
    const ImexRowDescriptor* remainStart = ExtraField(imex_extra::RemainStart);
    if (tableCode_ == imex_tables::Task && remainStart && remainStart->displayName == text) {
        kind = imex_kinds::Extra;
        return imex_extra::RemainStart;
    }
    return -1;
}

// With 40 fixed and 45 total positions, this gives the names of positions 0 to 39 and 41 to 44, 44
// in all, and one more for tasks. A row in the list is therefore neither a position nor a field
// index, and a chosen row has to be found again by its name.
std::vector<std::string> ImexRecord::FieldListNames()
{
    std::vector<std::string> names;
    const int16_t total = TotalFieldCount();
    const int16_t fixed = FixedFieldCount();
    for (int16_t position = 0; position < total; ++position) {
        // The position of the fixed field count holds no field of its own.
        if (position == fixed)
            continue;
        names.push_back(DisplayName(FieldIndexAt(position), imex_kinds::Field));
    }
    if (tableCode_ == imex_tables::Task)
        names.push_back(DisplayName(imex_extra::RemainStart, imex_kinds::Extra));
    return names;
}

void ImexRecord::FillFieldListBox(ListBox& list)
{
    for (const std::string& name : FieldListNames())
        (void)list.AddString(name.c_str());
}

// These answer for a presenter without a record as well: the counts are 0, so loops over the
// fields do not run.
int16_t ImexRecord::BuiltInFieldCount() const { return record_ ? record_->BuiltInFieldCount() : 0; }
int16_t ImexRecord::FixedFieldCount() const { return record_ ? record_->FixedFieldCount() : 0; }
int16_t ImexRecord::TotalFieldCount() const { return record_ ? record_->TotalFieldCount() : 0; }
int16_t ImexRecord::FieldIndexAt(int16_t position) const { return record_ ? record_->FieldIndexAt(position) : -1; }
std::string ImexRecord::KindName() const { return record_ ? record_->KindName() : std::string(); }

namespace {

// The letter of a duration-unit code: "mhdwM" for minutes to months, "*" for per use, a blank
// for anything else.
std::string UnitLetter(int16_t code)
{
    static constexpr char kLetters[] = "mhdwM";
    if (code >= 0 && code < 5)
        return std::string(1, kLetters[code]);
    if (code == 5)
        return ImexKeyword(imex_words::UnitLetterStar);
    return " ";
}

}  // namespace

// The result is a view into the caller's text and lasts no longer than that text. A text of blanks
// alone shrinks to an empty view that still points into it, so FieldToText can compute an offset
// from it.
std::string_view WithoutOuterBlanks(std::string_view text)
{
    // Looks at the characters one by one: the texts are short, and most have no blank at all.
    const auto blankOrTab = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blankOrTab(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && blankOrTab(text.front()))
        text.remove_prefix(1);
    return text;
}

// Needs a record for the unit and date cases, which read its cells without a test; FieldToText and
// LineStepOf check for one beforehand. The database flag affects just the form of the date.
std::string ImexRecord::ExtraFieldText(int16_t index, bool database)
{
    switch (index) {
    case 0:
        return UnitLetter(*record_->DurationUnitCell());
    case 1:
    case 3:
        return UnitLetter(*record_->RateUnitCell());
    case 2:
    case 4:
        return UnitLetter(*record_->RatePerUnitCell());
    case 5: {
        String text;
        FormatDateTime(*record_->ExchangeValueCell(), text, database);
        return text.Text();
    }
    case 6:
        return GetImexSettings() ? GetImexSettings()->LoginId() : std::string();
    default:
        return std::string();
    }
}

// Gives the stored string when it may be read directly, bypassing the field's text handling. Both
// the type the record reports and the descriptor's type must be LongText, because the address is
// cast to String and any other content there would be misread. Null sends the caller to the
// ordinary field text.
String* ImexRecord::LongTextOf(int16_t index) const
{
    if (!record_ || index < 0 || index >= record_->BuiltInFieldCount())
        return nullptr;
    const FieldDescriptor& descriptor = record_->DescriptorAt(index);
    if (record_->FieldTypeOf(index) != LongText || descriptor.type != LongText)
        return nullptr;
    // A text that its field checks (a code, a unique or chosen text) goes through its checks.
    if (descriptor.setHandler || descriptor.storeHandler ||
        descriptor.Has(FieldFlag::CodeField | FieldFlag::Unique | FieldFlag::LabelChoice))
        return nullptr;
    return static_cast<String*>(record_->StoredFieldAddress(index));
}

// The long-text test comes first, since such a field would also pass the general range test and
// then be read through the shorter cell text.
uint8_t ImexRecord::TextSourceOf(int16_t index) const
{
    if (LongTextOf(index))
        return imex_text_sources::LongText;
    if (record_ && index >= 0 && index < record_->TotalFieldCount())
        return imex_text_sources::FieldText;
    return imex_text_sources::None;
}

// Writes the stored value itself in a fixed form for the database, not the text shown to the user.
// The record must exist, and column.formatKind must suit the field's storage: it alone decides
// whether four or eight bytes are read.
std::string ImexRecord::DatabaseFormText(const ImexColumn& column)
{
    SelectField(column.fieldId);
    if (currentField_ < 0 || currentField_ >= record_->TotalFieldCount())
        return std::string();
    DataRecord* holder = record_;
    int16_t index = currentField_;
    // For a reference the value lies in another record, so record and index are replaced together.
    // A reference that leads nowhere gives an empty text.
    if (currentField_ < record_->BuiltInFieldCount() && record_->FieldTypeOf(currentField_) == RecordRef) {
        const ResolvedField resolved = record_->ResolveFieldRef(currentField_);
        if (!resolved.record)
            return std::string();
        holder = resolved.record;
        index = resolved.index;
    }
    const FieldValue value = holder->FieldValueOf(index);
    const void* data = value.Data();
    // The blank and unavailable markers are recognized by address and must be caught before the
    // switch, which would copy their bytes as if they were a number.
    if (!data || data == BlankValue || data == UnavailableValue)
        return std::string();
    char buffer[64] = {};
    switch (column.formatKind) {
    case imex_formats::Long: {
        int32_t number = 0;
        std::memcpy(&number, data, sizeof number);
        std::snprintf(buffer, sizeof buffer, "%ld", long(number));
        return buffer;
    }
    case imex_formats::Rate:
    case imex_formats::Units:
    case imex_formats::Decimal: {
        double number = 0;
        std::memcpy(&number, data, sizeof number);
        return ExactNumberText(number);
    }
    case imex_formats::DateTime: {
        int32_t date = 0;
        std::memcpy(&date, data, sizeof date);
        String text;
        FormatDateTime(date, text, true);
        return text.Text();
    }
    default:
        return std::string();
    }
}

// Makes the column's text in stages: take it from its source, split off the number or unit, cut it
// for the database, then trim it. A skipped column returns at once and keeps whatever value it
// had.
void ImexRecord::FieldToText(ImexColumn& column, bool database)
{
    if (column.skipped)
        return;
    // The text is made in the column's value itself, whose room the values before it left.
    std::string& text = column.value ? *column.value : column.value.emplace();
    text.clear();
    if (record_ && column.fieldKind == imex_kinds::Extra) {
        text = ExtraFieldText(column.fieldId, database);
    } else if (record_ && (column.formatKind == imex_formats::OwnText || tableCode_ == imex_tables::Distribution ||
                           tableCode_ == imex_tables::Calendar)) {
        SelectField(column.fieldId);
        // Must follow SelectField, because the source is learned for the field selected at that
        // moment.
        LearnTextSource(column);
        const String* stored = column.textSource == imex_text_sources::LongText
                                   ? static_cast<const String*>(record_->StoredFieldAddress(currentField_))
                                   : nullptr;
        if (stored) {
            // A long text goes out whole, not as the 255 characters a cell shows.
            text.assign(stored->Text(), std::size_t(stored->Length()));
        } else if (IsListedSuccessors()) {
            text = successorLists_->FieldTextOf(*static_cast<Task*>(record_));
        } else if (column.textSource != imex_text_sources::None) {
            char buffer[kFieldTextBuffer];
            text.assign(buffer, ReadShownText(column, buffer));
        }
        // Splits at the first unit letter. If "d" is one of them, "5d" gives "5" for the no-scale
        // column and "d" for the scale column. A text without any unit letter stays whole.
        if (currentModifiers_ & (kNoScaleBit | kScaleBit)) {
            const std::string& unitStarts = ImexKeyword(imex_words::UnitLetters);
            const std::size_t unitAt = unitStarts.empty() ? std::string::npos : text.find_first_of(unitStarts);
            if (unitAt != std::string::npos) {
                if (currentModifiers_ & kNoScaleBit)
                    text.resize(unitAt);
                else
                    text.erase(0, unitAt);
            }
        }
    } else if (record_) {
        text = DatabaseFormText(column);
    }
    // A number or date is never cut: its digits are its value. A text is cut at the width
    // only for a database column, whose size is the width; a text file takes it whole.
    if (database && column.valueClass == imex_value_classes::Text && text.size() > column.width)
        text.resize(column.width);
    // Trims in place. For " 12 " the kept part starts at 1 with length 2: the text is first
    // shortened to " 12" and then loses its first character. The offset is computed before the
    // text changes, as the view must not be used afterwards.
    if (column.valueClass != imex_value_classes::Text) {
        if (const std::string_view kept = WithoutOuterBlanks(text); kept.size() < text.size()) {
            const std::size_t start = std::size_t(kept.data() - text.data());
            text.resize(start + kept.size());
            text.erase(0, start);
        }
        // Comes after the trimming so that a number text of blanks alone also counts as empty. An
        // empty date stays empty.
        if (column.valueClass == imex_value_classes::Number && text.empty())
            text = ImexKeyword(imex_words::EmptyNumber);
    }
}

// Asked once per column, for the selected field; later records reuse the answer. A column must
// therefore stay with records of one kind. The reader is built from the current record but is
// handed the record to read on each call.
void ImexRecord::LearnTextSource(ImexColumn& column)
{
    if (column.textSource != imex_text_sources::Unknown)
        return;
    column.textSource = TextSourceOf(currentField_);
    // A row adapter makes its texts itself; a model record through the field's reader.
    if (column.textSource == imex_text_sources::FieldText && !RowAdapter())
        column.fieldReader.emplace(*record_, currentField_);
}

// Depends on the current selection. The dynamic_cast is what permits the unchecked casts to Task
// where the successor text is written, so it belongs to the test; it comes last because the other
// conditions are cheaper.
bool ImexRecord::IsListedSuccessors() const
{
    return successorLists_ && tableCode_ == imex_tables::Task && currentField_ == TaskField::Successors &&
           dynamic_cast<Task*>(record_);
}

// Reads the selected field, so SelectField must have run. A field covered by the fixed member
// lists is taken from them first, then the column's reader is tried, then the record's own text.
// The result is the length without the closing null, and out needs room for a full field text.
std::size_t ImexRecord::ReadShownText(const ImexColumn& column, char* out)
{
    if (fixedListMembers_ && fixedListMembers_->Covers(*record_, currentField_)) {
        FixedListText(*record_, currentField_, fixedListMembers_->MembersOf(*record_), out);
        return std::strlen(out);
    }
    if (column.fieldReader)
        return column.fieldReader->Read(*record_, out);
    // Leaves a valid empty string in case FieldText writes nothing, so that strlen has an end to
    // find.
    out[0] = '\0';
    record_->FieldText(currentField_, out, 0);
    return std::strlen(out);
}

// Chooses the quickest way that gives the same text as FieldToText. Presenter is the general
// answer for whatever needs splitting, special formatting or a row of a special table; the other
// steps are for columns proven simpler.
uint8_t ImexRecord::LineStepOf(ImexColumn& column)
{
    if (column.fieldKind == imex_kinds::ExtKey || column.fieldKind == imex_kinds::Skipped)
        return imex_line_steps::Given;
    if (record_ && !column.skipped && column.fieldKind == imex_kinds::Extra &&
        column.fieldId == imex_extra::RemainStart && column.valueClass == imex_value_classes::Date)
        return imex_line_steps::RemainStart;
    // What ShownFieldText asks of each record, asked once: the answers depend only on the
    // column, the record's kind and what the presenter was given.
    if (column.formatKind != imex_formats::OwnText || tableCode_ == imex_tables::Distribution ||
        tableCode_ == imex_tables::Calendar || !SelectsOwnField(column))
        return imex_line_steps::Presenter;
    // A long text goes out directly just in a text column. In a number or date column it fails the
    // next test and goes to the presenter, which trims it and fills in an empty number.
    if (column.textSource == imex_text_sources::LongText && column.valueClass == imex_value_classes::Text)
        return imex_line_steps::LongText;
    if (column.textSource != imex_text_sources::FieldText || IsListedSuccessors() || !column.fieldReader ||
        (fixedListMembers_ && fixedListMembers_->Covers(*record_, currentField_)))
        return imex_line_steps::Presenter;
    if (column.valueClass == imex_value_classes::Number && column.fieldReader->ReadsBareNumbers())
        return imex_line_steps::BareNumber;
    return imex_line_steps::Reader;
}

// Meant for columns whose text source is LongText, since the address is cast without a check. It
// returns a view of the record's own string, valid until that field changes, and it leaves the
// selection alone by taking the index from the column.
std::string_view ImexRecord::StoredLongText(const ImexColumn& column) const
{
    const auto* stored = static_cast<const String*>(record_->StoredFieldAddress(IndexOf(column.fieldId)));
    return stored ? std::string_view(stored->Text(), std::size_t(stored->Length())) : std::string_view();
}

// Formats each date once while the column's date texts still hold it, which helps when many
// records share a date. The date alone is the key, so one column must be used with one value of
// the database flag.
std::string_view ImexRecord::RemainStartText(ImexColumn& column, bool database)
{
    const DateTime date = *record_->ExchangeValueCell();
    if (const std::optional<std::string_view> kept = column.dateTexts.Find(date))
        return *kept;
    column.remainStartText = ExtraFieldText(imex_extra::RemainStart, database);
    const std::string_view text = WithoutOuterBlanks(column.remainStartText);
    column.dateTexts.Keep(date, text);
    // On this path the view lies in column.remainStartText, which the next date not found among
    // the kept texts overwrites. Use or copy it before the next call.
    return text;
}

// True when the column shows a whole field of this record, with no number or unit split. The
// selection and column.textSource are then ready for the caller; after a false they may not be.
bool ImexRecord::SelectsOwnField(ImexColumn& column)
{
    if (!record_ || column.skipped || column.fieldKind == imex_kinds::Extra || column.fieldId < 0)
        return false;
    SelectField(column.fieldId);
    if (currentModifiers_ & (kNoScaleBit | kScaleBit))
        return false;
    LearnTextSource(column);
    return true;
}

// Writes the text into the caller's buffer without passing through column.value. No value means
// that nothing was written and the text has to be made another way, as for split columns, extra
// fields and long texts.
std::optional<std::size_t> ImexRecord::ShownFieldText(ImexColumn& column, char* out)
{
    // The order of the tests matters: SelectsOwnField fills in column.textSource, which the last
    // one compares.
    if (!(column.formatKind == imex_formats::OwnText || tableCode_ == imex_tables::Distribution ||
          tableCode_ == imex_tables::Calendar) ||
        !SelectsOwnField(column) || column.textSource != imex_text_sources::FieldText)
        return std::nullopt;
    if (IsListedSuccessors())
        return successorLists_->WriteFieldText(*static_cast<Task*>(record_), out);
    return ReadShownText(column, out);
}
