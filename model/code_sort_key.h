// Sort keys over code fields. A key whose field holds a code (a task's WBS Code or OBS Code, a
// resource's RBS Code) compares the two records' codes on the structure of that code kind, so
// that "1.10" follows "1.9" where a level holds numbers; every other key compares its field as
// the record kind compares fields. The task orders (sheet order, WBS and OBS outlines) and the
// resource orders (list and RBS outline) share this one comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/code_structure.h"
#include "model/field_list.h"
#include "model/outline_convert.h"

// One code field of a record kind: the field's index and the kind of code it holds.
struct CodeKeyField {
    int16_t field;
    CodeKind kind;
};

// The code fields of tasks: WBS Code and OBS Code.
inline constexpr CodeKeyField kTaskCodeKeyFields[] = {{2, CodeKind::Wbs}, {3, CodeKind::Obs}};

// The code kind that the field holds among a record kind's code fields; none for any other field.
std::optional<CodeKind> CodeKindOfKeyField(std::span<const CodeKeyField> codeFields, int16_t field);

// Compares two records key by key (each key has a field and an ascending flag). A key on one of
// the kind's code fields compares codeOf(record, kind) of the two on that kind's structure
// (while the structures are not built, the field as any other); any other key answers
// compareField(a, b, field), an unordered comparison counting as equal.
// The first key that tells the two apart decides, negated when it descends; 0 when none does.
template <class Key, class Record, class CodeOf, class CompareField>
int16_t CompareBySortKeys(std::span<const Key> keys, std::span<const CodeKeyField> codeFields, const Record& a,
                          const Record& b, CodeOf codeOf, CompareField compareField)
{
    for (const Key& key : keys) {
        int16_t result = 0;
        const std::optional<CodeKind> kind = CodeKindOfKeyField(codeFields, key.field);
        if (kind && GetCodeStructure(*kind))
            result = CompareCodesOfKind(*kind, codeOf(a, *kind), codeOf(b, *kind));
        else
            result = compareField(a, b, key.field);
        if (result == kUnorderedComparison)
            result = 0;
        if (result != 0)
            return key.ascending ? result : int16_t(-result);
    }
    return 0;
}
