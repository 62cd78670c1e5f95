// Entry point of the program. Start-up builds the application-wide objects in order and runs
// the message loop; until the frame window exists the program starts and ends cleanly.
#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-' && arg[2] == 'v') {
            std::printf("Corvelle 6\n");
            return 0;
        }
    }
    return 0;
}
