// Feeds bytes as the rows a repository's seven tables give (see database_rows_world.h for the
// framing) to the passes of the database input in database mode, into a fresh project; then
// checks that what was read is sound enough to be scheduled again and walked.
#include "core/undo_manager.h"
#include "database/imex_session.h"
#include "database/import_passes.h"
#include "database/text_import.h"
#include "database_rows_world.h"
#include "model/link.h"
#include "platform/user/message_box.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The rows of each table, split from the input, as a query would fetch them. Splitting the
// bytes is the harness's own walk, which counts no coverage: the readers' branches show what
// the rows hold.
class BytesRowSource final : public ImportRowSource {
public:
    explicit BytesRowSource(const std::array<std::string_view, 7>& tables) : tables_(tables) {}

    KW6_FUZZ_UNCOUNTED int16_t ReadRows(int16_t table, ImexColumnList& columns, ImexRecord&,
                                        const std::function<int16_t()>& perRow, bool onlyFirst) override
    {
        const std::string_view rows = tables_[std::size_t(table - imex_tables::First)];
        std::size_t at = 0;
        while (at < rows.size()) {
            std::size_t end = rows.find(databaserowsfuzz::kRowEnd, at);
            if (end == std::string_view::npos)
                end = rows.size();
            Fill(columns, rows.substr(at, end - at));
            at = end + 1;
            const int16_t status = perRow();
            if (status != text_import_status::Ok || onlyFirst)
                return status;
        }
        return text_import_status::Ok;
    }
    bool DatabaseMode() const override { return true; }

private:
    // A fetch: every column that takes part gets the row's next value (empty past the last),
    // in a text of its own, so that a reader that reads past a value's end is caught.
    KW6_FUZZ_UNCOUNTED static void Fill(ImexColumnList& columns, std::string_view row)
    {
        std::size_t at = 0;
        for (ImexColumn& column : columns) {
            if (column.skipped || column.fieldKind == imex_kinds::Skipped)
                continue;
            std::size_t end = row.find(databaserowsfuzz::kValueEnd, at);
            if (end == std::string_view::npos)
                end = row.size();
            // In place: a fetch writes into the column's own room, which the next row reuses.
            // Most columns of most rows are empty (past the row's last value).
            const std::string_view value = at < row.size() ? row.substr(at, end - at) : std::string_view();
            if (!column.value)
                column.value.emplace(value);
            else if (value.empty())
                column.value->clear();
            else
                column.value->assign(value);
            at = end < row.size() ? end + 1 : row.size();
        }
    }

    std::array<std::string_view, 7> tables_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = textimportfuzz::TextImportWorld::Get();
    if (size == 0)
        return 0;
    const int16_t answer = (data[0] & databaserowsfuzz::kAnswerYes) ? win::IDYES : win::IDNO;
    const win::MessageBoxHook previous =
        win::SetMessageBoxHook([answer](win::HWND, const char*, const char*, win::UINT style) {
            return int16_t((style & 0x0F) == win::MB_YESNO ? answer : win::IDOK);
        });
    const auto tables = fuzzsupport::NulEndedParts<databaserowsfuzz::kTables.size()>(data, size);
    world.OpenFreshProject();
    {
        ImexSession session(true);
        UndoManager::Instance()->DisableAndClear();
        session.BuildColumnLists();
        BytesRowSource source(tables);
        ImportPasses passes(session, source);
        const int16_t status = passes.Run([](int16_t) { return true; });
        Check(status >= 0 && status <= 8);
        session.FreeColumnLists();
    }
    // The session turned undo back on; the world keeps it off.
    UndoManager::Instance()->DisableAndClear();
    for (Project* p = world.Projects().first; p; p = p->next) {
        p->Schedule();
        for (Task* task = p->firstSheet; task; task = task->nextInSheet)
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
                Check(link->predecessor != nullptr);
    }
    world.Reset();
    win::SetMessageBoxHook(previous);
    return 0;
}
