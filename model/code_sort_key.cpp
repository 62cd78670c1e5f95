/*
 * Searches the given table in order; the first entry with the field decides.
 */
#include "model/code_sort_key.h"

std::optional<CodeKind> CodeKindOfKeyField(std::span<const CodeKeyField> codeFields, int16_t field)
{
    for (const CodeKeyField& codeField : codeFields)
        if (codeField.field == field)
            return codeField.kind;
    return std::nullopt;
}
