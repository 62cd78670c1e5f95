// Seeds for the table-file harness: tables saved by the table file's own writer.
#include "files/table_file.h"
#include "fuzz/project_file/files_fuzz_world.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The day bits of a table that works Monday to Friday, as its week says, with a few holidays
// taken off and a few Saturdays worked: the days a real table marks, so that a read makes a
// handful of exception days of each kind.
std::string DayBits()
{
    std::string bits(2000, '\0');
    for (int32_t day = 0; day < 14610; ++day) {
        const int32_t weekday = (day + 2) % 7;  // 0 Sunday .. 6 Saturday
        bool working = weekday >= 1 && weekday <= 5;
        if (day % 365 == 3 || day % 365 == 200)
            working = !working;  // a holiday, or a worked weekend day
        if (working)
            bits[std::size_t(day / 8)] = char(bits[std::size_t(day / 8)] | (0x80 >> (day % 8)));
    }
    return bits;
}

// A table file of an earlier release from its layout: header, hours, days, day bits, two
// resources (one with exception days), inflation rates and dates.
std::string EarlierTable(int16_t version)
{
    const bool v40 = version == 40;
    const std::string digits = std::to_string(version);
    std::string file = std::string("\x01") + "MIRTEX " + digits[0] + "." + digits[1] + '\0';
    if (version >= 34)
        file += "\x0A" + std::string(v40 ? 118 : 46, '\0');
    file += "\x02" + std::string("\x00\xFF\x01\x00", 4);
    file += "\x03" + std::string(v40 ? 1 : 2, '\x3E');
    file += "\x04" + DayBits();
    for (int n = 1; n <= 2; ++n) {
        std::string r(v40 ? 57 : version == 34 ? 52 : 42, '\0');
        const std::size_t nameAt = v40 ? 6 : 8;
        if (v40) {
            r.replace(nameAt, 4, "Crew");
            r[51] = char(n);
            r[47] = char(10 + n);
        } else {
            r[nameAt] = 4;
            r.replace(nameAt + 1, 4, "Crew");
            r[version == 34 ? 46 : 0] = char(n);
        }
        file += "\x05" + r;
        std::string days(14, '\xFF');
        days[0] = char(n * 7);
        days[1] = 0;
        file += "\x06" + days;
    }
    file += "\x07" + std::string(v40 ? 480 : 240, '\0');
    file += "\x08" + std::string(48, '\x01');
    file += '\0';
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    filesfuzz::World();
    const std::filesystem::path folder(argv[1]);
    ResourceTable empty;
    bool ok = SaveTableFile(fuzzsupport::FreshSeedPath(folder, "EMPTY.KWT").c_str(), empty, true) == 0;
    ResourceTable crew;
    const char* names[] = {"Ann", "Bob", "Cho"};
    for (int16_t i = 0; i < 3; ++i) {
        Resource* r = new Resource();
        r->name = names[i];
        r->resId = names[i];
        r->number = int16_t(i + 1);
        r->cost = 10.0 * (i + 1);
        crew.Append(r);
    }
    ok = ok && crew.Outline().Indent(&crew.FirstInList()->NextInList()->rbs);
    ok = ok && SaveTableFile(fuzzsupport::FreshSeedPath(folder, "CREW.KWT").c_str(), crew, true) == 0;
    empty.file.Close();
    crew.file.Close();
    for (const int16_t version : {32, 33, 34, 40})
        ok = fuzzsupport::WriteSeed(argv[1], "V" + std::to_string(version) + ".KTX", EarlierTable(version)) && ok;
    return ok ? 0 : 1;
}
