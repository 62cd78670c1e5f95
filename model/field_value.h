// FieldValue: one field's value as a record or a field handler gives it. It either points at a
// value kept elsewhere (a record's own member, or one of the shared marks BlankValue and
// UnavailableValue) or holds a value computed for the call. It is returned by value, so values
// read one after another never share storage and each stays valid as long as it is kept.
#pragma once

#include "model/record_string.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>

class DataRecord;

class FieldValue {
public:
    // Room for any held value: a field text of 255 characters and its terminator.
    static constexpr std::size_t kCellBytes = 256;

    // No value (a null address).
    FieldValue() = default;

    // A value kept at address.
    static FieldValue At(void* address)
    {
        FieldValue value;
        value.address_ = address;
        return value;
    }

    // A held copy of a plain value (a number, a date, a record pointer). The cell is zero
    // after it as far as any plain value of a field reaches (a rate's 12 bytes).
    template <class T>
    static FieldValue Of(const T& held)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kCellBytes);
        FieldValue value;
        value.held_ = true;
        std::memset(value.cell_, 0, sizeof(T) > kPlainBytes ? kCellBytes : kPlainBytes);
        std::memcpy(value.cell_, &held, sizeof held);
        return value;
    }

    // A held copy of a text, cut at 255 characters; the rest of the cell is zero.
    static FieldValue Text(const char* text)
    {
        FieldValue value;
        value.held_ = true;
        std::memset(value.cell_, 0, kCellBytes);
        const std::size_t length = text ? ::strnlen(text, kCellBytes - 1) : 0;
        if (length)
            std::memcpy(value.TextCell(), text, length);
        return value;
    }

    // A held copy of a LongText value (a record text of any length).
    static FieldValue LongText(const char* text)
    {
        FieldValue value;
        value.longText_.emplace(text);
        return value;
    }

    // A held empty text whose cell the caller fills (kCellBytes bytes, all zero).
    static FieldValue EmptyText()
    {
        FieldValue value;
        value.held_ = true;
        std::memset(value.cell_, 0, kCellBytes);
        return value;
    }
    char* TextCell() { return reinterpret_cast<char*>(cell_); }

    // Where the value is: null for no value. A held value's address lasts as long as this
    // FieldValue (copies hold their own).
    void* Data()
    {
        if (longText_)
            return &*longText_;
        return held_ ? static_cast<void*>(cell_) : address_;
    }
    const void* Data() const { return const_cast<FieldValue*>(this)->Data(); }

private:
    // The most bytes a plain value of a field holds.
    static constexpr std::size_t kPlainBytes = 16;

    void* address_ = nullptr;
    bool held_ = false;
    std::optional<RecordString> longText_;
    // Set only for a held value: a value kept elsewhere (most fields) leaves it alone.
    alignas(8) unsigned char cell_[kCellBytes];
};
