// The tab-delimited text a report run without a surface writes: one line per drawn row, each
// output cell's text followed by a tab, every line ended by a carriage return and a line feed,
// nothing quoted or escaped. The file is written as a save-as without a backup copy: the text
// goes to a new file beside an existing one (after the overwrite question), which replaces it
// only once everything was written and committed, so a failed output leaves the old file whole.
#pragma once

#include <cstdint>
#include <string>

#include "core/disk_file.h"
#include "core/locked_file.h"
#include "report/report_cell_output.h"

class ReportTextFile final : public ReportTextSink {
public:
    ReportTextFile() = default;
    ~ReportTextFile() override;
    ReportTextFile(const ReportTextFile&) = delete;
    ReportTextFile& operator=(const ReportTextFile&) = delete;

    // Prepares the named file; the status: 0, 504 when the user declined to overwrite, 506 when
    // it is in use by another user, 500 another failure to open.
    uint16_t Open(const char* name);
    // The cell's characters and a tab, while nothing failed.
    void WriteCell(const ReportCell& cell, const std::string& text) override;
    // Carriage return and line feed, while nothing failed.
    void EndLine() override;
    // Puts the written file in place of the old one when nothing failed, else drops it; the
    // status afterwards.
    uint16_t Close();

    bool IsGood() const { return status_ == 0; }
    uint16_t Status() const { return status_; }

private:
    // The bytes, or the first failure: the write's error code, or 1 after a short write.
    void Write(const char* bytes, uint32_t count);

    LockedFile locked_;
    DiskFile file_;
    uint16_t status_ = LockedFileResult::CannotOpen;
    bool saving_ = false;  // between a good Open and Close
};
