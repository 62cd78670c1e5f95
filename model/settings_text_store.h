// What the code structures need of a text settings store (a preference file): one text value
// per key, and lists of items under a key. The sectioned settings file of the file layer
// answers these; MemorySettingsStore holds keys in memory with the same list rules.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <map>
#include <string>

class SettingsTextStore {
public:
    virtual ~SettingsTextStore() = default;
    // One value; a leading and a trailing double quote are removed. False, with text
    // unchanged, when the key is absent.
    virtual bool GetString(const char* key, String& text) = 0;
    virtual bool PutString(const char* key, const String& text) = 0;
    // The value split at commas outside double quotes into at most count items, one leading
    // and one trailing double quote removed from each (blanks kept); count becomes the number
    // of items. False when the key is absent.
    virtual bool GetListNamed(const char* key, String items[], int16_t& count) = 0;
    // The items joined with ","; an item holding a blank is written in double quotes.
    virtual bool PutListNamed(const char* key, const String items[], int16_t count) = 0;
};

// Splits and joins list values by the rules above.
int16_t SplitSettingsList(const std::string& value, String items[], int16_t maximum);
std::string JoinSettingsList(const String items[], int16_t count);

class MemorySettingsStore : public SettingsTextStore {
public:
    bool GetString(const char* key, String& text) override;
    bool PutString(const char* key, const String& text) override;
    bool GetListNamed(const char* key, String items[], int16_t& count) override;
    bool PutListNamed(const char* key, const String items[], int16_t count) override;

    // The stored value text of a key (empty when absent), and whether the key is there.
    std::string Value(const std::string& key) const;
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    void SetValue(const std::string& key, const std::string& value) { values_[key] = value; }
    void Erase(const std::string& key) { values_.erase(key); }

private:
    std::map<std::string, std::string> values_;
};
