// Settings files of a test's folder: sections written and read back through the dispatcher,
// raw bytes of the binary form, and a binary record read straight from a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/all_settings.h"
#include "files/settings_file.h"
#include "core/disk_file.h"

namespace gantttest {

inline std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The one section, written or read through the dispatcher in the form asked for.
inline bool WriteSection(const std::string& path, uint16_t id, bool binary)
{
    return WriteAllSettings(path.c_str(), &id, 1, binary, nullptr);
}
inline bool ReadSection(const std::string& path, uint16_t id, bool binary)
{
    return ReadAllSettings(path.c_str(), &id, 1, binary, nullptr);
}

// A binary record on its own in a file, read by the reader given.
template <class Reader>
bool ReadRecordFile(const std::string& path, Reader read)
{
    SettingsFile file(path.c_str());
    if (file.File().Open(kFileReadDenyNone) != 0)
        return false;
    const bool good = read(file);
    (void)file.File().Close();
    return good;
}

// A record's binary form alone, as its writer writes it, through a file at the path.
template <class Record>
std::vector<uint8_t> BinaryRecordOf(const std::string& path, Record& record,
                                    bool (*write)(Record&, SettingsFile&, bool))
{
    {
        SettingsFile file(path.c_str());
        EXPECT_EQ(file.BeginBinaryWrite(), 0);
        EXPECT_TRUE(write(record, file, true));
        EXPECT_EQ(file.FinishBinaryWrite(true), 0);
    }
    return FileBytes(path);
}

// The bytes as a file at the path, read as a binary record into the record.
template <class Record>
bool ReadBinaryRecord(const std::string& path, const std::vector<uint8_t>& bytes, Record& record,
                      bool (*read)(Record&, SettingsFile&, bool))
{
    WriteBytes(path, bytes);
    return ReadRecordFile(path, [&](SettingsFile& file) { return read(record, file, true); });
}

inline uint16_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

// The binary form's header: the String "BINARY" as stored.
inline constexpr size_t kBinaryHeaderBytes = 2 + 6 + 1;

}  // namespace gantttest
