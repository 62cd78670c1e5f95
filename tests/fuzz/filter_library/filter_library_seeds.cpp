// Seeds: filter libraries written by the library's own writer: no user filters; task and
// resource filters with several criteria, ranges, "Today", filter fields and values naming
// filters written later; and the damaged files of the tests (a truncated block, an unknown
// field, an operator the field refuses).
#include "fuzz/filter_texts/filter_texts.h"

#include "filters/filter_library.h"

#include <string>

namespace {

int seeds = 0;
bool ok = true;

void Seed(const char* folder, const std::string& bytes, bool merge = false)
{
    ok = ok && fuzzsupport::WriteSeed(folder, "library" + std::to_string(seeds++),
                                      std::string(1, merge ? '\1' : '\0') + bytes);
}

std::string Written()
{
    const std::string path = fuzzsupport::FuzzFolder::Get().Host("SEED.FLT");
    DiskFile file(path.c_str());
    if (file.Create() != 0 || !TheFilterLibrary().Write(file) || file.Close() != 0)
        ok = false;
    return fuzzsupport::ReadHostFile(path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::FilterWorld::Get();
    const char* folder = argv[1];
    // The world's own filters, written as a whole library and as a merge.
    const std::string world = Written();
    Seed(folder, world);
    Seed(folder, world, true);
    (void)ResetFilterLibrary();
    Seed(folder, Written());
    Seed(folder,
         "Early\r\n4\r\nA\r\nPriority\r\n<\r\n400\r\n\r\nBad\r\n5\r\nA*B\r\nNo Such Field\r\n=\r\n1\r\n"
         "Priority\r\n<\r\n5\r\n\r\nLate\r\n9\r\nA+B\r\nPriority\r\n>\r\n600\r\nTask Name\r\n=\r\nR*\r\n\r\n\r\n"
         "Labour\r\n4\r\nA\r\nType\r\n=\r\nLABOR\r\n\r\nBad\r\n6\r\nA\r\nPriority\r\n<");
    Seed(folder, "Chain\n4\n(A+B)*-C\nPredecessors\n=\nEarly\nResources\nnot =\nAnyone\nSched Start\n>=\nToday\n\n"
                 "Early\n1\nA\nPriority\n<=\n100-400\n\n\nAnyone\n7\n\n\n\x1A");
    Seed(folder,
         "Self\r\n4\r\nA\r\nSuccessors\r\n=\r\nSelf\r\n\r\nRefused\r\n5\r\nA\r\nResources\r\n<\r\nX\r\n\r\n\r\n", true);
    return ok ? 0 : 1;
}
