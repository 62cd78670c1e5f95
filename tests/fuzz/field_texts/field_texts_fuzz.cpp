// Types the rest of an input into the field its first two bytes pick, then shows every field
// of every record of the project.
#include "field_texts.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ModelEnvironment::Get();
    if (size < 2)
        return 0;
    fuzzsupport::SampleRecords sample;
    DataRecord& record = sample.Pick(data[0]);
    const int16_t index = int16_t(data[1] % record.TotalFieldCount());
    const std::string typed(reinterpret_cast<const char*>(data + 2), size - 2);
    (void)record.SetFieldText(index, typed.c_str(), FieldTextMode::Silent);
    sample.Collect();
    char shown[kFieldTextBuffer];
    for (DataRecord* each : sample.Records())
        for (int16_t i = 0; i < each->TotalFieldCount(); ++i)
            each->FieldText(i, shown, 0);
    return 0;
}
