/*
 * Turns the cells and line ends a report run hands over into bytes of a pending save. The first
 * failure stays in status_ and mutes later writes, so callers may ignore errors until Close, which
 * commits or rolls back by that status. Open must succeed first, since status_ starts out as a
 * failure.
 */
#include "report/report_text_file.h"

namespace {

constexpr uint16_t kWriteBufferBytes = 4096;
constexpr char kFieldEnd = '\t';
constexpr char kLineEnd[] = {'\r', '\n'};

}  // namespace

ReportTextFile::~ReportTextFile()
{
    // saving_ is still set here only when a good Open was not followed by Close; the unfinished
    // text is dropped.
    if (saving_)
        locked_.RollBackSave(file_);
}

uint16_t ReportTextFile::Open(const char* name)
{
    bool backup = false;
    status_ = locked_.BeginSave(name, file_, true, backup, nullptr);
    saving_ = status_ == 0;
    // Without the memory for a buffer the text is written unbuffered.
    if (saving_)
        (void)file_.SetBufferSize(kWriteBufferBytes);
    return status_;
}

void ReportTextFile::Write(const char* bytes, uint32_t count)
{
    if (status_ != 0 || count == 0)
        return;
    uint32_t written = 0;
    const Result result = file_.Write(bytes, count, written);
    if (result.failed())
        status_ = result.code();
    else if (written != count)
        status_ = LockedFileResult::InputOutput;
}

void ReportTextFile::WriteCell(const ReportCell&, const std::string& text)
{
    Write(text.data(), uint32_t(text.size()));
    Write(&kFieldEnd, 1);
}

void ReportTextFile::EndLine() { Write(kLineEnd, sizeof kLineEnd); }

uint16_t ReportTextFile::Close()
{
    if (!saving_)
        return status_;
    // Cleared before either outcome so that the destructor cannot roll the save back a second
    // time.
    saving_ = false;
    if (status_ != 0) {
        locked_.RollBackSave(file_);
        return status_;
    }
    if (locked_.FinishSave(file_).failed())
        status_ = LockedFileResult::InputOutput;
    locked_.Close();
    return status_;
}
