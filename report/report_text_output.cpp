/*
 * Runs the report body with a text file in place of a drawing surface. Scoped guards change the
 * shared page layout height, the time scale setting and the busy pointer, and their destructors
 * undo this on each way out. OutputReportToTextFile checks the name, allocates and opens before
 * WriteFirstPage draws and closes; failures come back as one status, 0 meaning success.
 */
#include "report/report_text_output.h"

#include <memory>
#include <new>
#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/locked_file.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "files/file_kind.h"
#include "frame/view_types.h"
#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/report_run.h"
#include "report/report_settings.h"
#include "report/report_string_ids.h"
#include "report/report_text_file.h"
#include "report/run_definition.h"

namespace {

constexpr int16_t kBodyRun = 1;
constexpr int32_t kUnbrokenHeight = 999999;

// The page layout's height of 999999 for as long as this lives.
class UnbrokenHeight {
public:
    // kept_ takes the height before the body overwrites it; the layout is held by reference and
    // must outlive this object.
    explicit UnbrokenHeight(ReportPageLayout& layout) : layout_(layout), kept_(layout.height)
    {
        layout_.height = kUnbrokenHeight;
    }
    ~UnbrokenHeight() { layout_.height = kept_; }
    UnbrokenHeight(const UnbrokenHeight&) = delete;
    UnbrokenHeight& operator=(const UnbrokenHeight&) = delete;

private:
    ReportPageLayout& layout_;
    int32_t kept_;
};

// The descriptions of a time-scaled report on the left pages only while this lives.
class DescriptionsOnce {
public:
    // The settings pointer is fetched once, so the restore reaches the same object that was
    // changed; without current settings both ends do nothing.
    DescriptionsOnce() : settings_(CurrentReportSettings())
    {
        if (!settings_)
            return;
        kept_ = settings_->TimeScale().DescriptionsOnLeftPagesOnly();
        settings_->TimeScale().SetDescriptionsOnLeftPagesOnly(1);
    }
    ~DescriptionsOnce()
    {
        if (settings_)
            settings_->TimeScale().SetDescriptionsOnLeftPagesOnly(kept_);
    }
    DescriptionsOnce(const DescriptionsOnce&) = delete;
    DescriptionsOnce& operator=(const DescriptionsOnce&) = delete;

private:
    ReportSettings* settings_;
    uint8_t kept_ = 0;
};

class BusyWhileWriting {
public:
    explicit BusyWhileWriting(Window* window) : window_(window)
    {
        if (window_)
            (void)SetBusyPointer(window_, true);
    }
    ~BusyWhileWriting()
    {
        if (window_)
            (void)SetBusyPointer(window_, false);
    }
    BusyWhileWriting(const BusyWhileWriting&) = delete;
    BusyWhileWriting& operator=(const BusyWhileWriting&) = delete;

private:
    Window* window_;
};

// Writes page 1 down of the run; the file's status afterwards.
uint16_t WriteFirstPage(ReportRun& run, ReportTextFile& file, Window* editor)
{
    BusyWhileWriting busy(editor);
    {
        // The inner block ends before PrepareRunDefinition, so that call finds the user's own
        // setting for the descriptions.
        DescriptionsOnce once;
        run.Start(0);
        CellOutputContext context;
        context.viewType = view_types::ReportWriter;
        // The file is the sink for the drawn cells; the result of Close can be dropped because
        // Status returns the same value afterwards.
        run.DrawPage(context, &file);
        (void)file.Close();
    }
    // The editor shows the body laid out for the page layout again.
    PrepareRunDefinition(kBodyRun);
    return file.Status();
}

}  // namespace

uint16_t OutputReportToTextFile(const char* fileName, Window* editor, ChangeNode* editorNode)
{
    // Stands in when no layout is current; declared before unbroken because that guard still
    // writes to it on the way out.
    ReportPageLayout fallback;
    ReportPageLayout& layout = CurrentPageLayout() ? *CurrentPageLayout() : fallback;
    UnbrokenHeight unbroken(layout);
    if (!fileName || !fileName[0]) {
        ShowError(file_kind_text::NoFileName);
        return LockedFileResult::CannotOpen;
    }
    // Made after the guard, so the layout passed in already has the raised height. The nothrow
    // form gives null when memory runs out, which the test below relies on.
    std::unique_ptr<ReportRun> run(new (std::nothrow) ReportRun(nullptr, layout, kBodyRun));
    std::unique_ptr<ReportTextFile> file(new (std::nothrow) ReportTextFile);
    if (!run || !file) {
        ShowError(ReportStringId::OutOfMemory);
        return ReportStringId::OutOfMemory;
    }
    uint16_t status = file->Open(fileName);
    // A failed Open skips the drawing, but the error message and the broadcast below still follow.
    if (status == 0)
        status = WriteFirstPage(*run, *file, editor);
    if (status != 0)
        ShowErrorArg(kProblemWithFileId, fileName);
    // The editor lays its report out again for its own page layout.
    BroadcastChange(editorNode, change_codes::kReportsChanged);
    return status;
}
