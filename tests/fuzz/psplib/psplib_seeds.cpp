// Seeds for the ".rcp" harness: a small instance in the layout of the published files, one
// without resources, and one with every value on a line of its own.
#include "fuzz/fuzz_support.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    bool ok = fuzzsupport::WriteSeed(argv[1], "small.rcp",
                                     "4\t2\n3\t2\n0\t0\t0\t2\t2\t3\n2\t1\t1\t1\t4\n3\t2\t0\t1\t4\n0\t0\t0\t0\n");
    ok = fuzzsupport::WriteSeed(argv[1], "no-resources.rcp", "3 0\n0 1 2\n4 1 3\n0 0\n") && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "one-a-line.rcp", "2\n1\n1\n0\n0\n1\n2\n0\n0\n0\n") && ok;
    return ok ? 0 : 1;
}
