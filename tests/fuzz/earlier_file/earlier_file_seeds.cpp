// Seeds for the earlier-version harness: small files of each version from their layouts (the
// first byte picks the version; the signature record is the harness's own).
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Builds one small project file for each of four layouts and writes each as a seed. main hands
// every version to Seed, which appends records to one string: a tag byte, then a body whose size
// depends on the version. Put16 and Put32 store numbers low byte first into bodies already zeroed
// to full length, so an offset must lie inside the body.
void Put16(std::string& bytes, std::size_t at, int16_t v)
{
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char((v >> 8) & 0xFF);
}

void Put32(std::string& bytes, std::size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// The index must follow the order of the harness's kVersions, which takes it modulo 4: 2 goes with
// v 36 and selects "3.6".
std::string Seed(int which, int16_t v)
{
    std::string file(1, char(which));
    std::string project(v == 40 ? 280 : v == 36 ? 146 : 136, '\0');
    file += '\x02' + project;
    const std::size_t taskBytes = v == 40 ? 166 : v == 36 ? 158 : v == 33 ? 140 : 128;
    for (int16_t n = 1; n <= 3; ++n) {
        std::string task(taskBytes, '\0');
        Put16(task, 0, n);
        if (v == 40) {
            task.replace(13, 4, "Task");
            Put32(task, 154, n == 1 ? 1 : -1);
            Put32(task, 158, n == 2 ? 2 : -1);
        } else {
            // Before 40 a text has its length in the byte ahead of it; in the 40 layout the zero
            // fill ends it.
            task[14] = 4;
            task.replace(15, 4, "Task");
        }
        Put32(task, v == 40 ? 45 : 48, 480 * n);
        file += '\x03' + task;
        if (n > 1) {
            std::string link(v == 40 ? 13 : 14, '\0');
            // The number stored is one lower in the 40 layout: the third task's link holds 1 there
            // and 2 in the others.
            Put16(link, 0, v == 40 ? int16_t(n - 2) : int16_t(n - 1));
            file += '\x04' + link;
        }
        std::string note(v == 40 ? 89 : 90, '\0');
        note.replace(v == 40 ? 0 : 1, 4, "Note");
        if (v != 40)
            note[0] = 4;
        file += '\x06' + note;
    }
    std::string wbs(10, '\0');
    Put16(wbs, 0, 1);
    Put16(wbs, 2, 2);
    file += '\x07' + wbs;
    if (v >= 36) {
        file += '\x08' + std::string(v == 40 ? 147 : 64, '\0');
        std::string origin(12, '\0');
        Put16(origin, 0, 1);
        Put16(origin, 4, 3);
        Put16(origin, 6, 4);
        file += '\x09' + origin;
    }
    file += '\0';
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int16_t versions[] = {32, 33, 36, 40};
    bool ok = true;
    // WriteSeed stands before "&& ok", so one failed file does not keep the later ones from being
    // written.
    for (int i = 0; i < 4; ++i)
        ok = fuzzsupport::WriteSeed(argv[1], "V" + std::to_string(versions[i]) + ".KPX", Seed(i, versions[i])) && ok;
    return ok ? 0 : 1;
}
