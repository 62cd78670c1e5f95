// The "Print To File" questions of the PDF printer's "FILE:" port, on the screen: the output
// file's name in a small dialog, then, for a file that exists, whether to replace it.
#pragma once

namespace win::user {

// Installed while the window system runs (StartWindowSystem); a program or a test may put
// other questions in their place with SetPrintFileQuestions.
void InstallPrintFileDialog();
void RemovePrintFileDialog();

}  // namespace win::user
