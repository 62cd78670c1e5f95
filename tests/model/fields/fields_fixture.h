// The model fixture with preferences of the test's own registered with the frame services,
// and short hands for typing into and reading task fields.
#pragma once

#include "../model_test_support.h"

#include "frame/services/frame_services.h"

#include <string>

namespace fieldstest {

class FieldsFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        GetFrameServices().globalPreferences = &preferences;
        ModelFixture::SetUp();
    }
    void TearDown() override
    {
        ModelFixture::TearDown();
        GetFrameServices().globalPreferences = nullptr;
    }
    // Typed into a field by its position; failures not shown.
    uint16_t Type(DataRecord& record, int16_t index, const char* text, int16_t mode = 1)
    {
        return record.SetFieldText(index, text, FieldTextMode(mode));
    }
    std::string Shown(Task& task, int16_t index)
    {
        task.ResetCaches();
        return Text(task, index);
    }

    GlobalPreferences preferences;
};

}  // namespace fieldstest
