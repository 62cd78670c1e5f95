// Seeds for the MPX import harness: small MPX files of each kind of record, as the import
// tests write them.
#include "fuzz/fuzz_support.h"

#include <string>
#include <vector>

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::vector<std::string> calendar = {"20,Standard,0,1,1,1,1,1,0", "25,2,08:00,12:00,13:00,17:00",
                                               "25,3,08:00,12:00,13:00,17:00", "26,01/04/95,01/04/95,0",
                                               "26,01/08/95,01/08/95,1,09:00,11:00"};
    std::vector<std::string> bridge = {"MPX,Corvelle,4.0", "10,$,0,2,\",\",."};
    bridge.insert(bridge.end(), calendar.begin(), calendar.end());
    const std::vector<std::string> rest = {
        "30,Bridge,Acme,Pat Lee,Standard,01/02/95 08:00,01/31/95",
        "40,ID,Name,Standard Rate,Cost Per Use,Unique ID",
        "50,1,Welder,$40.00/h,0,R1",
        "55,Standard,2,0,2,2,2,2,2",
        "56,3,09:00,12:00",
        "57,01/03/95,01/03/95,0",
        "50,2,Steel,0,25,R2",
        "60,ID,Name,Duration,Outline Level,Predecessors,Unique ID,Constraint Type,Constraint Date,% Complete",
        "70,1,Build,10d,1,,T1,As Late As Possible,,",
        "70,2,Frame,4d,2,,T2,Must Start On,01/05/95,50%",
        "70,3,Weld,3ed,2,2SF+1d,T3,,,",
        "75,1,1,24h,8h,4h,0,0,0,0,01/06/95,01/10/95,0d,",
        "75,2,5,0,0,0,0,0,0,0,,,0d,",
        "71,\"Weld the\x7F"
        "frame\"",
        "70,4,Inspect,1d,1,1FF-1d;3,T4,,,",
        "0,the end",
    };
    bridge.insert(bridge.end(), rest.begin(), rest.end());
    const std::string semicolons = Lines({"MPX;x", "61;1;40;70;3", "70;A;2d;;1", "70;B;1d;1SS;2", "70;C;1d;2;1"});
    const std::string numbers =
        Lines({"MPX,x", "41,40,1,42,49", "50,3,Crane,$100/h,U3", "61,1,40,95", "70,Lift,2d,Highest", "75,3,1,16h"});
    bool ok = fuzzsupport::WriteSeed(argv[1], "bridge.mpx", Lines(bridge));
    ok = ok && fuzzsupport::WriteSeed(argv[1], "semicolons.mpx", semicolons);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "numbers.mpx", numbers);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "empty.mpx", "");
    return ok ? 0 : 1;
}
