// Reads a code structure from settings, then makes, compares and measures codes with it. A
// structure read writes again and reads back the same.
#include "calendar/files/calendar_file_support.h"
#include "code_structure_input.h"
#include "fuzz/model_environment.h"
#include "model/code_structure.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using fuzzsupport::CodeForm;

namespace {

// Advances codes at every level and takes them apart again.
void UseCodes(const CodeStructure& structure)
{
    // The results here are discarded: the calls only have to return for whatever structure the
    // input produced.
    String mask;
    structure.MaskText(mask);
    // One code is carried through all the levels, so each level advances what the levels before it
    // left.
    String code(structure.StartString().Text());
    for (int16_t level = 0; level < kCodeLevels; ++level) {
        // Copied before the three advances, so that the comparison gets the code from before and
        // after them.
        String previous(code.Text());
        for (int step = 0; step < 3; ++step)
            (void)structure.NextCode(code, level, false);
        (void)structure.CompareCodes(previous.Text(), code.Text());
        (void)structure.LevelOfCode(code.Text());
        int16_t position = 0;
        String field;
        structure.ExtractField(code.Text(), level, position, field);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ModelEnvironment::Get();
    // The first byte selects the form, so an empty input has nothing to read.
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    CodeStructure structure;
    CodeStructure again;
    // The remainder keeps the value below Count, so any first byte selects a real form and the
    // Count case is never reached.
    switch (CodeForm(data[0] % uint8_t(CodeForm::Count))) {
    case CodeForm::Binary: {
        calfiletest::MemoryStream in(rest);
        // Refused settings are an ordinary outcome and end the run; once a read succeeds, a failed
        // write, reread or comparison aborts.
        if (!structure.ReadSettings(in))
            return 0;
        calfiletest::MemoryStream out;
        if (!structure.WriteSettings(out))
            std::abort();
        calfiletest::MemoryStream back(out.Bytes());
        if (!again.ReadSettings(back) || !again.SameAs(structure))
            std::abort();
        break;
    }
    case CodeForm::Text: {
        MemorySettingsStore store;
        fuzzsupport::FillStore(rest, store);
        // Reads, writes and rereads under the same code_strings::Wbs argument, so the comparison
        // covers one set of settings.
        if (!structure.ReadSettings(store, code_strings::Wbs))
            return 0;
        MemorySettingsStore written;
        if (!structure.WriteSettings(written, code_strings::Wbs))
            std::abort();
        if (!again.ReadSettings(written, code_strings::Wbs) || !again.SameAs(structure))
            std::abort();
        break;
    }
    case CodeForm::Count:
        return 0;
    }
    // Reached only with a structure that has survived the round trip in its form.
    UseCodes(structure);
    return 0;
}
