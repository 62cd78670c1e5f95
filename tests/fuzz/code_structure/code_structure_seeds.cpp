// Seeds: the default code structure and a dotted one with a start string, written in both
// settings forms.
#include "calendar/files/calendar_file_support.h"
#include "code_structure_input.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/model_environment.h"
#include "model/code_structure.h"

#include <string>

using fuzzsupport::CodeForm;

// Builds two code structures and turns each into two seeds, so the numbering runs code0 (default,
// binary), code1 (default, text), code2 (dotted, binary) and code3 (dotted, text). Each seed is
// the form byte followed by what the structure's own writer produced. The exit code is 2 without a
// folder argument and 1 as soon as a write fails.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::ModelEnvironment::Get();
    CodeStructure dotted;
    dotted.SetStartString("P-");
    dotted.Level(0).separator = '.';
    dotted.Level(0).varyLength = 1;
    dotted.Level(1).text = "01";
    dotted.Level(1).separator = ' ';
    const CodeStructure standard;
    int n = 0;
    for (const CodeStructure* structure : {&standard, static_cast<const CodeStructure*>(&dotted)}) {
        calfiletest::MemoryStream binary;
        MemorySettingsStore store;
        if (!structure->WriteSettings(binary) || !structure->WriteSettings(store, code_strings::Wbs))
            return 1;
        // StoreLines picks up only keys that begin with "WBSLevel", so this prefix has to match
        // the one the store was written under, or the text seed would hold nothing after its form
        // byte.
        if (!fuzzsupport::WriteSeed(argv[1], "code" + std::to_string(n++),
                                    std::string(1, char(CodeForm::Binary)) + binary.Bytes()) ||
            !fuzzsupport::WriteSeed(argv[1], "code" + std::to_string(n++),
                                    std::string(1, char(CodeForm::Text)) + fuzzsupport::StoreLines(store, "WBS")))
            return 1;
    }
    return 0;
}
