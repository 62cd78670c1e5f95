// Seeds: the text every field of the sample project's records shows, behind the bytes that
// pick the record and the field.
#include "field_texts.h"
#include "fuzz/fuzz_support.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::ModelEnvironment::Get();
    fuzzsupport::SampleRecords sample;
    int seeds = 0;
    for (std::size_t r = 0; r < sample.Records().size(); ++r) {
        DataRecord& record = *sample.Records()[r];
        for (int16_t i = 0; i < record.TotalFieldCount() && i < 256; ++i) {
            char shown[kFieldTextBuffer] = {};
            record.FieldText(i, shown, 0);
            if (!shown[0])
                continue;
            const std::string bytes = std::string(1, char(r)) + char(i) + shown;
            if (!fuzzsupport::WriteSeed(argv[1], "field" + std::to_string(seeds++), bytes))
                return 1;
        }
    }
    return seeds > 0 ? 0 : 1;
}
