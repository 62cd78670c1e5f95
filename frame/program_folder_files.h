// The program keeps its start-up settings (kw6.ini), its library list (kw6.cfg) and its setup
// libraries (KW6.CAL, KW6.BCH, KW6.GRF and the others' default files) in its own folder,
// wherever it is started. Runs of earlier versions kept them in the folder they were started
// from: such a file, found there and not in the program's folder, is taken over once.
#pragma once

#include <string>

// Copies each of those files that the working directory holds and the program's folder does
// not into the program's folder; the working directory's files are left as they were. In the
// library list taken over, a line that names a library's default file in the working
// directory names the program folder's file instead, once that file is there.
void TakeOverWorkingDirectoryFiles();

// Writes bytes to a new file that replaces the one at path (a DOS path) only when it was
// written whole; false when it could not be written, and the old file stays as it was.
[[nodiscard]] bool ReplaceFileWith(const std::string& path, const std::string& bytes);
