/*
 * Enters paired start-up and shutdown steps for the file layer in the start-up table. Where a
 * start-up step does several things, its shutdown step undoes them in reverse order. The calendar
 * file kind and the other file kinds have start-up slots of their own but share one shutdown
 * place.
 */
#include "frame/file_layer_objects.h"

#include "files/close_commands.h"
#include "files/dialogs/file_dialogs.h"
#include "files/file_kinds.h"
#include "files/setup_file_flags.h"
#include "frame/command_line_file_kind_adapters.h"
#include "frame/startup_table.h"

#include <memory>

namespace slots = startup_slots;
namespace places = shutdown_places;

void RegisterFileLayerObjects(StartupTable& table)
{
    // Static because both steps use it after this function has returned, and their lambdas capture
    // nothing.
    static std::unique_ptr<SetupFileFlags> flags;
    table.Register(
        slots::SetupFileFlags, places::SetupFileFlags, "setup-library flags",
        [] {
            flags = std::make_unique<SetupFileFlags>();
            RegisterSetupFileFlags(flags.get());
            RegisterFileDialogs(flags.get());
            return true;
        },
        [] {
            // The dialogs and the flags registration were given the bare pointer, so both are
            // withdrawn before the object is destroyed.
            WithdrawFileDialogs(flags.get());
            RegisterSetupFileFlags(nullptr);
            flags.reset();
        });
    table.Register(
        slots::CalendarFileKind, places::LibraryAndDocumentFileKinds, "calendar file kind",
        [] {
            CreateCalendarFileKind();
            return true;
        },
        [] { DestroyCalendarFileKind(); });
    table.Register(
        slots::FileKinds, places::LibraryAndDocumentFileKinds, "file kinds",
        [] {
            CreateFileKinds();
            RegisterExitWalk(true);
            RegisterCommandLineFileKindAdapters(true);
            return true;
        },
        [] {
            RegisterCommandLineFileKindAdapters(false);
            RegisterExitWalk(false);
            DestroyFileKinds();
        });
}
