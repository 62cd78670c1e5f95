/*
 * Builds the entries of number-format lists. A sample from the string table gets the last letter
 * of an effort text formatted in the report's time unit, then its separators are replaced and the
 * result goes into the list box.
 */
#include "report/format_samples.h"

#include "calendar/duration_text.h"
#include "core/international_settings.h"
#include "core/res_message.h"
#include "core/string.h"
#include "platform/classlib/list_box.h"
#include "report/report_context.h"
#include "report/report_settings.h"

namespace {

constexpr int16_t kListTextRoom = 50;
constexpr uint16_t kHideZeroValuesId = 6571;

}  // namespace

void AddResStringToList(BaseListBox& list, uint16_t stringId)
{
    (void)list.AddString(LoadResText(stringId, kListTextRoom).c_str());  // a full list shows what it holds
}

std::string NumberFormatSampleText(uint16_t sampleId)
{
    const ReportSettings* settings = CurrentReportSettings();
    const DurationUnit unit = settings ? settings->UnitsTimeScale() : kUnitDay;
    // The letter the effort texts of the unit end in.
    String units;
    // The number serves only to obtain a text in that unit; a failed or empty result leaves the
    // sample without a letter.
    const bool formatted = FormatUnitsValue(1234.56, unit, units, 2);
    std::string text = LoadResText(sampleId);
    if (formatted && !units.IsEmpty())
        text += units[int16_t(units.Length() - 1)];
    return text;
}

std::string FormatSampleForList(const std::string& sample, bool hideZeros)
{
    std::string text;
    // Both marks are mapped in one pass, so a replaced one is not replaced again: with the
    // separators swapped, 1,234.56 becomes 1.234,56.
    for (char c : sample)
        text += c == '.' ? GetDecimalSeparator() : c == ',' ? GetThousandSeparator() : c;
    if (hideZeros)
        text += LoadResText(kHideZeroValuesId);
    return text;
}

void AddNumberFormatSample(BaseListBox& list, uint16_t sampleId, uint8_t hideZeros)
{
    (void)list.AddString(FormatSampleForList(NumberFormatSampleText(sampleId), hideZeros != 0).c_str());
}
