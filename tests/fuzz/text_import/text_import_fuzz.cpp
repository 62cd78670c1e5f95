// Feeds bytes as the seven table files of a text import (see text_import_world.h for the
// framing) to a real import into a fresh project; then checks that what was imported is sound
// enough to be scheduled again and walked.
#include "core/undo_manager.h"
#include "database/imex_session.h"
#include "model/link.h"
#include "platform/user/message_box.h"
#include "text_import_world.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = textimportfuzz::TextImportWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    world.SetOptions(options);
    const int16_t answer = (options & textimportfuzz::kAnswerYes) ? win::IDYES : win::IDNO;
    const win::MessageBoxHook previous =
        win::SetMessageBoxHook([answer](win::HWND, const char*, const char*, win::UINT style) {
            return int16_t((style & 0x0F) == win::MB_YESNO ? answer : win::IDOK);
        });
    const auto files = fuzzsupport::NulEndedParts<textimportfuzz::kLetters.size()>(data, size);
    for (std::size_t file = 0; file < files.size(); ++file) {
        const std::string name = std::string("FZ") + textimportfuzz::kLetters[file] + ".TXT";
        folder.Rewrite(name, files[file]);
    }
    Project& project = world.OpenFreshProject();
    uint16_t status = 99;
    {
        ImexSession session(fuzzsupport::FuzzFolder::Dos("FZ.TXT").c_str(), false, status);
    }
    // The session turned undo back on; the world keeps it off.
    UndoManager::Instance()->DisableAndClear();
    Check(status <= 8);
    // Whatever was imported can be scheduled and walked.
    for (Project* p = world.Projects().first; p; p = p->next) {
        p->Schedule();
        for (Task* task = p->firstSheet; task; task = task->nextInSheet) {
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
                Check(link->predecessor != nullptr);
        }
    }
    Check(world.Projects().active != nullptr);
    static_cast<void>(project);
    world.Reset();
    win::SetMessageBoxHook(previous);
    return 0;
}
