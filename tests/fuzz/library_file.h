// Reads and writes a library (the batch, the graphs) through the program's own disk file, as its
// file kind does.
#pragma once

#include <cstdlib>
#include <string>

#include "core/disk_file.h"
#include "files/library_file_kinds.h"

namespace fuzzsupport {

// The library's own reader on the file; a file that cannot be opened stops the harness.
template <class Library>
bool ReadLibraryFile(Library& library, const std::string& path)
{
    DiskFile file(path.c_str());
    if (file.Open() != 0)
        std::abort();
    (void)file.SetBufferSize(kStreamLibraryBufferBytes);
    const bool read = library.Read(file);
    (void)file.Close();
    return read;
}

template <class Library>
bool WriteLibraryFile(Library& library, const std::string& path)
{
    DiskFile file(path.c_str());
    return file.Create() == 0 && file.SetBufferSize(kStreamLibraryBufferBytes) && library.Write(file) &&
           file.Close() == 0;
}

}  // namespace fuzzsupport
