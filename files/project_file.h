// The project file: the signature, the project record, the group's member and origin records,
// then each task in sheet order with its predecessor links, its own assignment and its
// resource assignments, and the end tag. Saved safely with a ".KP$" backup copy; loaded with
// its password check, the retrieval of the resource table it names and the resolution of its
// record numbers.
#pragma once

#include "core/result.h"
#include "platform/kernel/win_types.h"

#include <cstdint>

class Project;
class ResourceTable;

// Record tags of the project file.
namespace ProjectFileTag {
inline constexpr uint8_t End = 0;
inline constexpr uint8_t Signature = 1;
inline constexpr uint8_t Project = 2;
inline constexpr uint8_t Task = 3;
inline constexpr uint8_t Link = 4;
inline constexpr uint8_t Assignment = 5;
inline constexpr uint8_t OldNoteLine = 6;
inline constexpr uint8_t OldWbs = 7;
inline constexpr uint8_t GroupMember = 8;
inline constexpr uint8_t TaskOrigin = 9;
inline constexpr uint8_t OwnAssignment = 10;
}  // namespace ProjectFileTag

// Saves the project under name: 0, 1 (a write failed; the old file is as it was and so are
// the Revision# and Revision Date), or a locked-file result (500, 502, 504, 506).
Result SaveProjectFile(const char* name, Project& project, ResourceTable& table, bool saveAs, int16_t format = 50);

// Loads the file into a new, empty project: 0 or a file result (1, 2, 500, 501, 503, 504,
// 505, 508). On failure the project is left empty.
Result LoadProjectFile(win::HWND owner, const char* name, Project& project, ResourceTable& table);

// The project file kind's Open: a new project loaded from the file joins the open projects,
// becomes the active one and is scheduled. Undo is off while it loads.
Result OpenProjectFile(win::HWND owner, const char* name);

// The start-up registrations of the file layer in the model's seams.
void RegisterFilesServices();
