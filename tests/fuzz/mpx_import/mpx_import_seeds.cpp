// Seeds for the MPX import harness: small MPX files of each kind of record, as the import
// tests write them.
#include "fuzz/fuzz_support.h"

#include <string>
#include <vector>

namespace {

// Each record gets its own CR LF, the last one too, so no record is left unterminated and an empty
// list gives an empty text.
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
    // The later version's form as other programs write it: later field names and unknown
    // fields, task 0 as the project summary, task IDs, record 12 day-month-year dates with
    // weekdays, month, year and elapsed durations, percent lags and an unknown reference.
    const std::string later = Lines({
        "MPX,Some Planner,4.0,ANSI",
        "12,1,1,8:00,/,:,am,pm,20,20",
        "20,Quay Week,0,1,1,1,1,1,0",
        "25,2,08:00,12:00,13:00,17:00",
        "26,01/11/05,04/11/05,0",
        "30,Quay,Harbour Board,Pat,Quay Week,Wed 29/04/15 08:00,NA,0,1,Wed 29/04/15 08:00",
        "40,ID,Name,Max Units,Standard Rate,Baseline Cost,Email Address,Unique ID",
        "50,1,Crane,1,$100.00/h,$0.00,crane@example.com,R1",
        "60,ID,Name,Outline Level,Duration,Start,Finish,Baseline Start,Contact,Cost1,Duration1,Predecessors,Unique ID",
        "70,0,Quay,0,20d,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,,100",
        "75,1,1,8h,0,0,0,0,0,0,,,0d,",
        "70,10,Design,1,2mon,Wed 29/04/15 08:00,NA,Wed 29/04/15,Ann,$5.00,1d,,101",
        "70,20,Build,1,2emon,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,10FS+1mon,102",
        "70,30,Test,1,1y,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,10,103",
        "70,40,Ship,1,3d,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,\"20FS+2ed,30SS+50%,99\",104",
        "71,\"ship it\"",
    });
    // Texts in the DOS code pages the header may name.
    const std::string page437 = Lines({"MPX,Some Planner,4.0,437", "40,Name,ID", "50,J\x81rgen,1", "60,Name,Duration",
                                       "70,\"Gr\x94\xe1" "e\",2d", "71,\"Caf\x82\""});
    const std::string page850 = Lines({"MPX;Some Planner;4.0;850", "61;1;40;14", "70;\"\xc7" "a \x9c\";1d;\"n\x82\""});
    // Each kind of line end, an end-of-file character and a last line without an end.
    const std::string lineEnds = "MPX,x\n60,Name,Duration\r70,A,1d\r\r\n70,B,2d\n\n70,C,3d\x1A" "70,D,4d\r\n";
    const std::string noLastEnd = "MPX,x\r\n60,Name,Duration\r\n70,A,1d";
    bool ok = fuzzsupport::WriteSeed(argv[1], "bridge.mpx", Lines(bridge));
    ok = ok && fuzzsupport::WriteSeed(argv[1], "line-ends.mpx", lineEnds);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "no-last-end.mpx", noLastEnd);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "later.mpx", later);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "page437.mpx", page437);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "page850.mpx", page850);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "semicolons.mpx", semicolons);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "numbers.mpx", numbers);
    ok = ok && fuzzsupport::WriteSeed(argv[1], "empty.mpx", "");
    return ok ? 0 : 1;
}
