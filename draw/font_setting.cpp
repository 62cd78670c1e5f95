/*
 * Turns a font reference into bytes or text and back again. Writing takes the face name, size and
 * styles from the entry; reading collects the same four values and passes them to Resolve, which
 * looks for a matching font in the pool. The binary pair and the settings pair share that lookup,
 * and with it the double role of exact.
 */
#include "draw/font_setting.h"

#include <cstdlib>
#include <strings.h>
#include <vector>

#include "core/byte_stream.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"

namespace {

// A short count is a failure even when the stream reports no error; ReadBytes follows the same
// rule.
int16_t WriteBytes(ByteStream& file, const void* bytes, uint16_t count)
{
    uint16_t written = 0;
    return file.WriteBytes(bytes, count, written) != 0 || written != count ? kReadBadRecord : kReadGood;
}

int16_t ReadBytes(ByteStream& file, void* bytes, uint16_t count)
{
    uint16_t got = 0;
    return file.ReadBytes(bytes, count, got) != 0 || got != count ? kReadBadRecord : kReadGood;
}

// Looks the font up exactly; then, unless exact was asked for, the nearest one.
FontEntry* Resolve(FontPool& pool, const char* face, int16_t points, bool bold, bool italic, bool& exact)
{
    // exact carries the caller's wish in and the outcome out, so the wish is saved before it is
    // overwritten. A caller that reuses the variable for several fonts must set it again each
    // time.
    const bool exactWanted = exact;
    bool found = false;
    FontEntry* entry = pool.LookupFont(face, points, bold, italic, true, found);
    if (entry) {
        exact = true;
        return entry;
    }
    exact = false;
    return exactWanted ? nullptr : pool.LookupFont(face, points, bold, italic, false, found);
}

std::string Word(bool value) { return LoadResText(value ? kTrueWordId : kFalseWordId); }

// Splits at commas outside double quotes, one leading and one trailing quote removed.
std::vector<std::string> SplitList(const std::string& value, size_t maximum)
{
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    auto finish = [&] {
        if (!item.empty() && item.front() == '"')
            item.erase(0, 1);
        if (!item.empty() && item.back() == '"')
            item.pop_back();
        items.push_back(item);
        item.clear();
    };
    for (char c : value) {
        // The quote is kept in the item for now and taken off by finish. So "Times New Roman",10
        // gives the items Times New Roman and 10.
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted) {
            finish();
            // Whatever follows the last wanted item is ignored, so a value with five items is read
            // as its first four.
            if (items.size() == maximum)
                return items;
            continue;
        }
        item += c;
    }
    // The last item has no comma after it. An empty value therefore still gives one empty item.
    finish();
    if (items.size() > maximum)
        items.resize(maximum);
    return items;
}

}  // namespace

int16_t WriteFontEntry(ByteStream& file, const FontEntry* entry)
{
    // Nothing is written for a null entry, so the stream itself holds no trace of it.
    if (!entry)
        return kNoFontEntry;
    const String name(entry->face ? entry->face->Name().c_str() : "");
    int16_t result = name.Write(file);
    // Going through uint16_t keeps the bits of a negative size: -12 is 0xFFF4 and is stored as F4,
    // FF. ReadFontEntry joins them to 0xFFF4 and gets -12 back.
    const uint8_t fields[4] = {uint8_t(uint16_t(entry->points)), uint8_t(uint16_t(entry->points) >> 8),
                               uint8_t(entry->bold ? 1 : 0), uint8_t(entry->italic ? 1 : 0)};
    result = int16_t(result | WriteBytes(file, fields, sizeof fields));
    return result;
}

int16_t ReadFontEntry(ByteStream& file, FontPool& pool, FontEntry*& entry, bool& exact)
{
    entry = nullptr;
    String name;
    int16_t result = name.Read(file);
    uint8_t fields[4] = {};
    result = int16_t(result | ReadBytes(file, fields, sizeof fields));
    // A failed read must not reach the pool, since name and fields may be incomplete.
    if (result != kReadGood) {
        exact = false;
        return result;
    }
    const int16_t points = int16_t(uint16_t(fields[0] | fields[1] << 8));
    entry = Resolve(pool, name.Text(), points, fields[2] != 0, fields[3] != 0, exact);
    return result;
}

std::string FontSettingValue(const FontEntry& entry)
{
    std::string face = entry.face ? entry.face->Name() : std::string();
    // The quotes let SplitList give the face back as one item.
    if (face.find(' ') != std::string::npos)
        face = "\"" + face + "\"";
    return face + "," + std::to_string(entry.points) + "," + Word(entry.bold) + "," + Word(entry.italic);
}

bool ResolveFontSetting(const std::string& value, FontPool& pool, FontEntry*& entry, bool& exact)
{
    entry = nullptr;
    const std::vector<std::string> items = SplitList(value, 4);
    if (items.size() != 4) {
        exact = false;
        return false;
    }
    const long points = std::strtol(items[1].c_str(), nullptr, 10);
    // Only the TRUE word, in upper or lower case, switches a style on; other text reads as off.
    const bool bold = strcasecmp(items[2].c_str(), Word(true).c_str()) == 0;
    const bool italic = strcasecmp(items[3].c_str(), Word(true).c_str()) == 0;
    entry = Resolve(pool, items[0].c_str(), int16_t(points), bold, italic, exact);
    // True says that the value had its four items; entry can still be null when no font was found.
    return true;
}

Result WriteFontSetting(ByteStream& file, const std::string& key, const FontEntry* entry)
{
    if (!entry)
        return 0;
    const std::string line = key + "=" + FontSettingValue(*entry) + "\r\n";
    uint16_t written = 0;
    const uint16_t error = file.WriteBytes(line.data(), uint16_t(line.size()), written);
    return error ? error : written != line.size() ? 112 : 0;
}

bool ReadFontSetting(ByteStream& file, const std::string& key, FontPool& pool, FontEntry*& entry, bool& exact)
{
    entry = nullptr;
    std::string line;
    char c = 0;
    uint16_t got = 0;
    // Reading byte by byte leaves the stream just behind the line feed, ready for the next line.
    // The line is used up even if its key turns out to be another one.
    while (line.size() < 1024 && file.ReadBytes(&c, 1, got) == 0 && got == 1 && c != '\n')
        if (c != '\r')
            line += c;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || strcasecmp(line.substr(0, equals).c_str(), key.c_str()) != 0) {
        exact = false;
        return false;
    }
    // The answer is true once the key matches; a value without four items shows only in the null
    // entry.
    ResolveFontSetting(line.substr(equals + 1), pool, entry, exact);
    return true;
}
