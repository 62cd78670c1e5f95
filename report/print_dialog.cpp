/*
 * Runs the Print dialog from its controls to the printing itself. The constructor fills the
 * controls from the page setup and the current printer, and ButtonClick handles every button after
 * that. Print reads and checks the page range, then records the command, closes the dialog and
 * prints, in that order, with recording and printing each subject to the state of the batch. The
 * black-printing ticks do not wait for Print: they go straight into the shared page setup, from
 * which the recorded command takes them.
 */
#include "report/print_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/child_pane.h"
#include "frame/printer_objects.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/print_job_factory.h"
#include "report/printing_dialog.h"
#include "report/services/page_setup_services.h"

namespace ids = print_dialog_ids;

PrintDialog::PrintDialog(::Window* parent, PrintJob* previewJob, ChangeNode* parentNode)
    : StandardDialog(parent, ids::kDialog, parentNode), previewJob_(previewJob), allPages_(this, ids::kAllPages),
      fromPages_(this, ids::kFromPages), fromField_(this, ids::kFromEdit, this), toField_(this, ids::kToEdit, this),
      colorsInBlack_(this, ids::kColorsInBlack), gridlinesInBlack_(this, ids::kGridlinesInBlack),
      printerText_(this, ids::kPrinterText), parent_(parent)
{
    fromField_.SetTextLimit(ids::kPageTextLimit);
    toField_.SetTextLimit(ids::kPageTextLimit);
    fromField_.SetText("1");
    toField_.SetText("999");
    // Matches the controls to the starting choice: All Pages on, and both edits disabled though
    // already filled.
    SelectAllPages(true);
    const PageSetupFields& setup = GetPageSetup();
    colorsInBlack_.SetCheck(setup.mapColorsToBlack ? 1 : 0);
    gridlinesInBlack_.SetCheck(setup.printBlackGridlines ? 1 : 0);
    printerText_.SetText(CurrentPrinterText().c_str());
    EnableHelp(true);
}

std::string PrintDialog::PrinterText() const
{
    char text[256] = {};
    win::GetWindowText(printerText_.Handle(), text, int16_t(sizeof text));
    return text;
}

void PrintDialog::SelectAllPages(bool all)
{
    // Both buttons are set explicitly, so exactly one is on. The edits' text is not touched, so a
    // typed range survives a change to All Pages and back.
    allPages_.SetCheck(all);
    fromPages_.SetCheck(!all);
    for (SingleLineField* field : {&fromField_, &toField_}) {
        if (all)
            field->GetControl()->Disable();
        else
            field->GetControl()->Enable();
    }
}

void PrintDialog::ReadRange(int16_t& from, int16_t& to) const
{
    from = 1;
    to = ids::kLastPossiblePage;
    // With All Pages chosen the edits are ignored, whatever they hold, and the range stays 1 to
    // 32767.
    if (!fromPages_.isChecked())
        return;
    for (auto [field, value] : {std::pair{&fromField_, &from}, std::pair{&toField_, &to}}) {
        // Room for the ten characters the edits allow and the terminating zero.
        char text[ids::kPageTextLimit + 1] = {};
        field->GetText(text, int16_t(sizeof text));
        int16_t number = 0;
        // An end that cannot be read keeps its preset: an empty From edit with 5 in To gives pages
        // 1 to 5.
        if (String(text).ToInt(number))
            *value = number;
    }
}

long PrintDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::kAllPages:
        SelectAllPages(true);
        break;
    case ids::kFromPages:
        SelectAllPages(false);
        break;
    case ids::kColorsInBlack:
        colorsInBlack_.Toggle();
        // Stored at the click, so Cancel, which only ends the dialog, does not take the choice
        // back.
        GetPageSetup().mapColorsToBlack = colorsInBlack_.isChecked() ? 1 : 0;
        break;
    case ids::kGridlinesInBlack:
        gridlinesInBlack_.Toggle();
        GetPageSetup().printBlackGridlines = gridlinesInBlack_.isChecked() ? 1 : 0;
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    case ids::kPrintButton: {
        int16_t from = 1;
        int16_t to = ids::kLastPossiblePage;
        ReadRange(from, to);
        // Pages count from 1: a range from page 0 or below would number the pages wrongly.
        if (to < from || from < 1) {
            // The dialog stays open for a correction, and nothing is recorded or printed. Since
            // from is at least 1 and to is not below it, to needs no lower check of its own.
            ShowError(ids::kRangeNotValid, Handle());
            break;
        }
        // Recording and performing are separate questions, so a command may be recorded, printed,
        // both or neither. All Pages is recorded as 1 to 32767.
        if (BatchIsRecording())
            RecordPrintCommand(from, to);
        EndDlg(0);
        if (BatchShouldPerform())
            Print(from, to);
        break;
    }
    default:
        break;
    }
    return 0;
}

long PrintDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

void PrintDialog::RecordPrintCommand(int16_t from, int16_t to)
{
    const BatchServices& batch = GetBatchServices();
    const PageSetupFields& setup = GetPageSetup();
    BatchPrintRecord record;
    record.viewType = PrintViewType();
    record.showGraph = GetGanttPreferences().showGraph ? 1 : 0;
    record.firstPage = from;
    record.lastPage = to;
    record.printBlackGridlines = setup.printBlackGridlines ? 1 : 0;
    record.mapColorsToBlack = setup.mapColorsToBlack ? 1 : 0;
    batch.recordPrint(ids::kPrintCommandName, record);
}

void PrintDialog::Print(int16_t from, int16_t to)
{
    // The earlier busy pointer and paint states are kept and put back at the end, so painting that
    // was already off before printing stays off.
    const bool wasBusy = SetMainWindowBusyPointer(true);
    const bool painted = IsPaintEnabled();
    SetPaintEnabled(false);
    {
        // This block ends before the broadcast below, so that notifications are no longer held off
        // by this object when the windows are told to paint.
        NotificationsOff quiet;
        auto* output = dynamic_cast<PrintOutput*>(CurrentPrinter());
        // A missing printer, one of another type or an invalid one skips the printing, but the
        // states below are still restored.
        if (output && output->isValid()) {
            PrintingDialog printing(parent_, ChangeNode::Root(), *output, from, to, previewJob_);
            printing.Show();
        }
    }
    SetPaintEnabled(painted);
    BroadcastChange(this, change_codes::kPaintEnabled);
    SetMainWindowBusyPointer(wasBusy);
}

void RunPrintDialog(::Window* owner, ChangeNode* parentNode)
{
    PrintDialog dialog(owner, nullptr, parentNode);
    dialog.Show();
}
