// Seeds for the profile harness: WIN.INI as the program makes it, and a private file made
// by the profile calls.
#include "fuzz/fuzz_support.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/profile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    ::setenv("KW6_HOME", argv[1], 1);
    win::ResetProgramDirectory();
    if (win::WinIniPath().empty())  // writes win.ini with its defaults into the folder
        return 1;
    const bool written = win::WritePrivateProfileString("Corvelle", "Calendar", "KW6.CAL", "SEED.INI") &&
                         win::WritePrivateProfileString("Corvelle", "Files", "\"C:\\KW6\\PROJECTS\"", "SEED.INI") &&
                         win::WritePrivateProfileString("Recent", "File1", "T:\\PLANT.KW6", "SEED.INI") &&
                         win::WritePrivateProfileString("Recent", "Count", "1", "SEED.INI");
    return written ? 0 : 1;
}
