// Tests of the date and duration texts run on preferences of their own, registered with the
// frame services for the length of one test.
#pragma once

#include "frame/services/frame_services.h"

#include <gtest/gtest.h>

class TextPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { GetFrameServices().globalPreferences = &preferences; }
    void TearDown() override { GetFrameServices().globalPreferences = nullptr; }

    GlobalPreferences preferences;
};
