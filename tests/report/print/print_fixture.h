// The report layer's start-up objects for printing tests: the page setup registered as the
// run's record and the nine print settings, each owning its settings section, made as the
// program makes them and gone again after the test; files in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/report_services.h"
#include "support/temp_dir.h"

namespace printtest {

class PrintObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallReportServices();
        GetReportServices().makePageSetupAndPrintSettings();
    }
    void TearDown() override { GetReportServices().destroyPageSetupAndPrintSettings(); }

    std::string Path(const std::string& name) const { return (temp_.Path() / name).string(); }
    PageSetupFields& Page() { return GetPageSetup(); }

    testsupport::TempDir temp_;
};

}  // namespace printtest
