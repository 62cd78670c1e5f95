// The per-view print settings: for each printable view, which parts of a printed page appear
// on which pages (page header and footer, column headings, the descriptions column, legends),
// which borders are drawn, the title of the print and, for the time-scaled views, a manual
// date range. Nine application-wide records, each kept in a settings section of its own.
//
// The print jobs ask the records through predicates. While the page setup's measuring flag is
// on (the fit-to-page search building its first job) the predicates follow a rule of their
// own: the page header counts as printed on every page whenever it is printed at all, while
// column headings, descriptions and the vertical axis count as printed on the first row or
// column of pages only.
//
// Every placement code read from a settings file is checked against the codes its field
// allows, and Boxes against 0 to 7; a value outside them leaves that field at its default.
#pragma once

#include <cstdint>
#include <vector>

#include "calendar/date_time.h"
#include "core/string.h"

class SettingsFile;

// Where a part of the page is printed.
namespace placement {
inline constexpr int16_t None = 0;
inline constexpr int16_t TopPagesOnly = 4;
inline constexpr int16_t AllPages = 7;
inline constexpr int16_t LeftPagesOnly = 32;
inline constexpr int16_t AllPagesAcross = 56;  // "All Pages" of a left-hand part
inline constexpr int16_t FullPage = 64;
}  // namespace placement

// The border bits of Boxes.
namespace page_boxes {
inline constexpr int16_t AroundFooter = 1;
inline constexpr int16_t AroundPage = 2;
inline constexpr int16_t AroundHeader = 4;
inline constexpr int16_t All = 7;
}  // namespace page_boxes

// One field of a record beyond the base fields, as it is stored: a placement code (a 16-bit
// word with the codes it allows), a flag byte or a date.
struct PrintSettingsField {
    enum class Kind { Code, Flag, Date };
    Kind kind = Kind::Code;
    uint16_t keyId = 0;
    int16_t* code = nullptr;
    uint8_t* flag = nullptr;
    DateTime* date = nullptr;
    std::vector<int16_t> allowed;  // codes only; the first is not the default
    int32_t fallback = 0;
};

class PrintSettings {
public:
    static constexpr int kTitleRoom = 80;

    PrintSettings(uint16_t sectionId, int16_t boxes, int16_t header, int16_t footer, uint16_t titleId);
    virtual ~PrintSettings();
    PrintSettings(const PrintSettings&) = delete;
    PrintSettings& operator=(const PrintSettings&) = delete;

    uint16_t SectionId() const { return sectionId_; }

    // Whether the legend prints on a page of its own before page 1.
    virtual bool LegendOnSeparatePage() const { return false; }

    bool HeaderOnAllPages() const;
    bool HeaderOnTopPagesOnly() const;
    bool NoHeader() const { return Header == placement::None; }
    bool FooterOnAllPages() const { return Footer == placement::AllPages; }

    // The record's section in the chosen form. Binary: false, and nothing changed, when the
    // section id read is not the record's or the record is short. Text: false when the section
    // is missing; a missing key leaves its field as it was. Writing adds the section.
    bool Read(SettingsFile& file, bool binary);
    bool Write(SettingsFile& file, bool binary) const;

    // Every field back to its default.
    void Reset();

    int16_t Boxes;
    int16_t Header;
    int16_t Footer;
    String Title;

protected:
    // The record's own fields in their stored order.
    virtual std::vector<PrintSettingsField> OwnFields() = 0;
    std::vector<PrintSettingsField> OwnFields() const { return const_cast<PrintSettings*>(this)->OwnFields(); }

    // True while the fit-to-page search measures its first job.
    static bool Measuring();
    // The predicates of a part printed at the top (codes 4 and 7) or at the left (32 and 56),
    // with the measuring rule.
    static bool OnAllTopPages(int16_t code);
    static bool OnTopPagesOnly(int16_t code);
    static bool OnAllLeftPages(int16_t code);
    static bool OnLeftPagesOnly(int16_t code);

private:
    bool ReadBinary(SettingsFile& file);
    bool ReadText(SettingsFile& file);
    bool WriteBinary(SettingsFile& file) const;
    bool WriteText(SettingsFile& file) const;
    void KeepInRange();

    uint16_t sectionId_;
    int16_t defaultBoxes_;
    int16_t defaultHeader_;
    int16_t defaultFooter_;
    uint16_t titleId_;
};

// The date range a time-scaled view prints: the manual range when it is on, else the active
// project's span.
class DateRangePrintSettings : public PrintSettings {
public:
    using PrintSettings::PrintSettings;

    uint8_t ManualDateRange = 0;
    DateTime ManualStart = 0;
    DateTime ManualFinish = 9993600;  // 1 January 1999

    DateTime GetRangeStart() const;
    DateTime GetRangeFinish() const;

protected:
    void AddDateRange(std::vector<PrintSettingsField>& fields);
};

class GanttPrintSettings : public DateRangePrintSettings {
public:
    GanttPrintSettings();

    int16_t Descriptions = placement::LeftPagesOnly;
    int16_t ColumnHeadings = placement::TopPagesOnly;
    int16_t Legend = placement::AllPages;

    bool DescriptionsOnAllPages() const { return OnAllLeftPages(Descriptions); }
    bool DescriptionsOnLeftPages() const { return OnLeftPagesOnly(Descriptions); }
    bool NoDescriptions() const { return Descriptions == placement::None; }
    bool ColumnHeadingsOnAllPages() const { return OnAllTopPages(ColumnHeadings); }
    bool ColumnHeadingsOnTopPages() const { return OnTopPagesOnly(ColumnHeadings); }
    bool NoColumnHeadings() const { return ColumnHeadings == placement::None; }
    bool LegendOnAllPages() const { return Legend == placement::AllPages; }
    bool LegendOnSeparatePage() const override { return Legend == placement::FullPage; }
    bool NoLegend() const { return Legend == placement::None; }

protected:
    std::vector<PrintSettingsField> OwnFields() override;
};

// The network diagram's and the outline tree's records (sections 2717 and 2718).
class NodePrintSettings : public PrintSettings {
public:
    NodePrintSettings(uint16_t sectionId, uint16_t titleId);

    int16_t Legend = placement::None;

    bool LegendOnSeparatePage() const override { return Legend == placement::FullPage; }
    bool NoLegend() const { return Legend == placement::None; }

protected:
    std::vector<PrintSettingsField> OwnFields() override;
};

class GraphPrintSettings : public DateRangePrintSettings {
public:
    GraphPrintSettings();

    int16_t YAxisAndLegend = placement::LeftPagesOnly;

    bool YAxisOnAllPages() const { return OnAllLeftPages(YAxisAndLegend); }
    bool YAxisOnLeftPages() const { return OnLeftPagesOnly(YAxisAndLegend); }
    bool NoYAxis() const { return YAxisAndLegend == placement::None; }

protected:
    std::vector<PrintSettingsField> OwnFields() override;
};

class DistributionPrintSettings : public DateRangePrintSettings {
public:
    DistributionPrintSettings();

    int16_t Descriptions = placement::LeftPagesOnly;
    int16_t ColumnHeadings = placement::AllPages;

    bool DescriptionsOnAllPages() const { return OnAllLeftPages(Descriptions); }
    bool DescriptionsOnLeftPages() const { return OnLeftPagesOnly(Descriptions); }
    bool NoDescriptions() const { return Descriptions == placement::None; }
    bool ColumnHeadingsOnAllPages() const { return OnAllTopPages(ColumnHeadings); }
    bool ColumnHeadingsOnTopPages() const { return OnTopPagesOnly(ColumnHeadings); }
    bool NoColumnHeadings() const { return ColumnHeadings == placement::None; }

protected:
    std::vector<PrintSettingsField> OwnFields() override;
};

// The project, task and resource lists' records (sections 2722, 2723 and 2724).
class ListPrintSettings : public PrintSettings {
public:
    ListPrintSettings(uint16_t sectionId, uint16_t titleId);

    int16_t ColumnHeadings = placement::AllPages;

    bool ColumnHeadingsOnAllPages() const { return OnAllTopPages(ColumnHeadings); }
    bool ColumnHeadingsOnTopPages() const { return OnTopPagesOnly(ColumnHeadings); }
    bool NoColumnHeadings() const { return ColumnHeadings == placement::None; }

protected:
    std::vector<PrintSettingsField> OwnFields() override;
};

class ReportWriterPrintSettings : public PrintSettings {
public:
    ReportWriterPrintSettings();

protected:
    std::vector<PrintSettingsField> OwnFields() override { return {}; }
};

// ---- The application's records ----
// Null before MakePrintSettings and after DestroyPrintSettings.
GanttPrintSettings* GetGanttPrintSettings();
NodePrintSettings* GetNetworkPrintSettings();
NodePrintSettings* GetOutlineTreePrintSettings();
GraphPrintSettings* GetGraphPrintSettings();
DistributionPrintSettings* GetDistributionPrintSettings();
ListPrintSettings* GetProjectListPrintSettings();
ListPrintSettings* GetTaskListPrintSettings();
ListPrintSettings* GetResourceListPrintSettings();
ReportWriterPrintSettings* GetReportWriterPrintSettings();

// The nine records in the order of their sections; empty before MakePrintSettings.
std::vector<PrintSettings*> AllPrintSettings();

// Makes the nine records with their defaults (again: the old ones go) and destroys them.
void MakePrintSettings();
void DestroyPrintSettings();
