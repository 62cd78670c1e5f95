// Seeds for the response-file harness: a list as the program writes it at exit and one with
// every kind of line end, blanks, an "@" line and a long name.
#include "fuzz/fuzz_support.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const bool written = fuzzsupport::WriteSeed(
        argv[1], "kw6.cfg", "C:\\LIB\\WORK.CAL\r\n\r\nC:\\LIB\\KW6.GRF\r\n\r\n\r\nKW6.FRM\r\n\r\nNIGHT.BCH\r\n");
    const bool mixed =
        fuzzsupport::WriteSeed(argv[1], "mixed.txt",
                               "plan.kwp\rteam.kwt\n  sub.ini\\kw6.ini\t\r\n@inner.kwp\r\n" + std::string(300, 'n') +
                                   ".kwp\r\nlast.cal\x1a"
                                   "after.kwp");
    return written && mixed ? 0 : 1;
}
