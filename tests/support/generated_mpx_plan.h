// The MPX file of a generated plan, as the exchange bench imports it and the tests pin it at a
// smaller size: a calendar, the resources, then the tasks in groups of ten under a summary,
// each linked to the one before (every third with a start-to-start lag), one assignment each.
#pragma once

#include <string>

namespace testsupport {

inline std::string GeneratedMpxPlan(int tasks, int resources)
{
    std::string text = "MPX,Bench Writer,4.0,ANSI\r\n12,0,1,8:00,/,:,am,pm,20,20\r\n";
    text += "20,Standard,0,1,1,1,1,1,0\r\n";
    for (int day = 2; day <= 6; ++day)
        text += "25," + std::to_string(day) + ",08:00,12:00,13:00,17:00\r\n";
    text += "30,Bench plan,Bench,Pat,Standard,01/04/27 08:00,NA\r\n";
    text += "40,ID,Name,Standard Rate,Unique ID\r\n";
    for (int r = 1; r <= resources; ++r)
        text += "50," + std::to_string(r) + ",Crew " + std::to_string(r) + ",$" + std::to_string(20 + r) + ".50/h,R" +
                std::to_string(r) + "\r\n";
    text += "60,ID,Name,Outline Level,Duration,Predecessors,Unique ID,Notes\r\n";
    for (int t = 1; t <= tasks; ++t) {
        const bool summary = t % 10 == 1;
        std::string predecessors;
        if (!summary && t % 10 != 2)
            predecessors = std::to_string(t - 1) + (t % 3 == 0 ? "SS+1d" : "");
        text += "70," + std::to_string(t) + ",\"Task " + std::to_string(t) + ", \"\"bench\"\"\"," +
                (summary ? "1" : "2") + "," + std::to_string(1 + t % 5) + "d,\"" + predecessors + "\",T" +
                std::to_string(t) + ",\r\n";
        if (!summary)
            text += "75," + std::to_string(1 + t % resources) + ",1,8h,0,0,0,0,0,0,,,0d,\r\n";
    }
    return text;
}

}  // namespace testsupport
