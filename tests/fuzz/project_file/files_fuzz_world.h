// The world of the file harnesses: the file layer's surroundings in the fuzz folder.
#pragma once

#include "fuzz/fuzz_support.h"
#include "support/files_world.h"

namespace filesfuzz {

// The fuzz folder is made first: it is the program's directory while the world lives.
inline testsupport::FilesWorld& World()
{
    fuzzsupport::FuzzFolder::Get();
    return testsupport::FilesWorld::Get();
}

}  // namespace filesfuzz
