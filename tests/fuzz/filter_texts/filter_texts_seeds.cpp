// Seeds: formulas, logics and criteria of each kind the harness reads, as the tests of the
// filter layer type them, each behind the byte of its kind.
#include "filter_texts.h"

#include <string>

using fuzzsupport::FilterText;

namespace {

// Writes sample texts as seed files, each behind the byte of its kind. main goes through the kinds
// in turn, and Seed numbers the files and keeps the shared result that becomes the exit code. Some
// texts are incomplete, such as "5+" and "A*(B", so that refusals are among the starting inputs
// too.
int seeds = 0;
bool ok = true;

// After one failed write the && skips the rest, so neither the counter nor the folder moves on.
void Seed(const char* folder, FilterText kind, const std::string& text)
{
    ok = ok && fuzzsupport::WriteSeed(folder, "text" + std::to_string(seeds++), std::string(1, char(kind)) + text);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::FuzzFolder::Get();
    const char* folder = argv[1];
    for (const char* text :
         {"Priority-Delay-Duration", "2*-3", "--5", "3 -4", "1/2/93", "10 - 2 - 3", "50/h", "Priority*50/h", "3d + 50%",
          "Priority*(2+3)", "Sched Fin - Sched Start", "SUM(Total Cost)", "max(Number 1) / 2", "Duration * 8h/d",
          "Sched Start + 2d", "", "5+", "SUM(Total Cost", "1+(1+(1+(1+(1))))"})
        Seed(folder, FilterText::TaskFormula, text);
    for (const char* text : {"Res(Cost) * 2", "Total Units / Rem Dura", "Start + 1d"})
        Seed(folder, FilterText::AssignmentFormula, text);
    // Operands run from A to F, matching the six criteria of the filter the harness copies.
    for (const char* text :
         {"A", "A*B", "A&B|C", "(A*B+C)*-D", "A^B^C", "-(A+F)", "--A", "A*(B*(C*(D*(E*F))))", "a0", "A+", "A*(B"})
        Seed(folder, FilterText::Logic, text);
    // Line breaks part field, operator and values; "Text 1" ends after its second break and so has
    // empty values.
    for (const char* text :
         {"Priority\n=\n100,500,900", "Priority\n<\n300-700", "Task Name\n=\nS?rvey,W*", "Task Name\nnot =\nRoof-Tiles",
          "Sched Start\n=\nToday-1/13/93", "Resources\n=\nLabour", "Resources\nnot =\nNew one",
          "Predecessors\n=\nEarly", "Successors\n=\nStaffed", "Early\n=\nYes", "Actual Start\n<\n1/1/94",
          "Priority\n=\nSched Start", "Priority\n=\n700-300", "Nowhere\n=\n1", "Calendar\n<\nDefault", "Text 1\n=\n"})
        Seed(folder, FilterText::TaskCriterion, text);
    for (const char* text : {"Type\n=\nLABOR", "Number 1\n=\n-5-10", "Tasks\n=\nEarly", "Resource Name\n=\nA*"})
        Seed(folder, FilterText::ResourceCriterion, text);
    return ok && seeds > 0 ? 0 : 1;
}
