// The current section of a settings file as the text store through which the code structures
// read and write their keys.
#pragma once

#include "model/settings_text_store.h"

class SettingsFile;

class SettingsFileTextStore : public SettingsTextStore {
public:
    explicit SettingsFileTextStore(SettingsFile& file) : file_(file) {}

    bool GetString(const char* key, String& text) override;
    [[nodiscard]] bool PutString(const char* key, const String& text) override;
    bool GetListNamed(const char* key, String items[], int16_t& count) override;
    [[nodiscard]] bool PutListNamed(const char* key, const String items[], int16_t count) override;

private:
    SettingsFile& file_;
};
