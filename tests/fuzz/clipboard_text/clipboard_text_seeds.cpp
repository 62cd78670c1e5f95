// Seeds: cell blocks in the form a sheet's copy builds them (cells joined by the clipboard
// manager, TAB between cells and CR LF after each row), and texts of other programs.
#include <string>
#include <vector>

#include "frame/clipboard_manager.h"
#include "fuzz/fuzz_support.h"
#include "platform/kernel/global_memory.h"

namespace {

std::string Block(ClipboardManager& manager, int rows, int columns)
{
    win::HGLOBAL block = 0;
    uint32_t used = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string cell =
                "r" + std::to_string(r) + "c" + std::to_string(c) + (c + 1 == columns ? "\r\n" : "\t");
            uint32_t length = 0;
            block = manager.AppendText(block, cell.c_str(), used, length);
        }
    const std::string text(static_cast<const char*>(win::GlobalLock(block)), used);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    ClipboardManager manager;
    const std::vector<std::string> seeds = {
        Block(manager, 1, 1), Block(manager, 2, 3), Block(manager, 5, 2), "a\tb", "a\tb\t", "x\ny\nz", "a\rb\r",
        "\t\t\r\n\t\t\r\n",   "a\tb\r\nc\r\n"};
    for (size_t i = 0; i < seeds.size(); ++i)
        if (!fuzzsupport::WriteSeed(argv[1], "clip" + std::to_string(i), seeds[i]))
            return 1;
    return 0;
}
