/*
 * Holds the run's single registry of kinds, built on first use.
 */
#include "frame/command_line_file_kinds.h"

CommandLineFileKinds& GetCommandLineFileKinds()
{
    static CommandLineFileKinds kinds;
    return kinds;
}
