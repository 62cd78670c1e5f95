// The layout editor's "&Output to Text File...": the current report body run without a
// surface and its first page down written to the named file as tab-delimited text
// (report/report_text_file.h). The rows never break by height while it runs, so page 1 down
// holds every row up to the first page-break line; the descriptions of a time-scaled report
// are laid out once per line. The current page layout's height is put back however the run
// ends, and the editor hears change 42 afterwards.
#pragma once

#include <cstdint>

class ChangeNode;
class Window;

// "Problem with file "%s""
inline constexpr uint16_t kProblemWithFileId = 488;

// Writes the report to the file; 0, or the text file's failure after STRING 488 named the
// file. An empty name is refused with STRING 6802. editor shows the busy pointer while the
// report is written and sends the change (either may be null).
uint16_t OutputReportToTextFile(const char* fileName, Window* editor, ChangeNode* editorNode);
