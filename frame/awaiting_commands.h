// The menu items and buttons whose commands arrive with work under way beside this frame: the
// frame keeps them disabled until they are wired here, in this one place. Each row names what
// it waits for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

inline constexpr std::array<uint16_t, 30> kAwaitingItems = {
    // Save, Close and Close All of the file kinds.
    214, 319, 320,
    // Global Preferences dialog 2877.
    299,
    // Renumber and sort of tasks and resources.
    284, 285, 286, 287,
    // Baselines, Update Progress and PERT Analysis.
    289, 290, 293, 294,
    // Inflation Schedule dialog 2927.
    243,
    // Commands over the selected tasks: the task functions and Remove Delays, Indent and
    // Undent, Summarize and Unsummarize, Next and Previous Task.
    341, 342, 343, 344, 345, 346, 347, 348, 292, 237, 238, 239, 240, 721, 722,
    // Indent and Undent buttons of the task views.
    620, 624};

inline bool IsAwaitingCommand(uint16_t id)
{
    return std::find(kAwaitingItems.begin(), kAwaitingItems.end(), id) != kAwaitingItems.end();
}
