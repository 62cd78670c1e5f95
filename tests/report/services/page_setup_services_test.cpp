// The page setup seam: defaults until the print layer registers its record.
#include <gtest/gtest.h>

#include "report/services/page_setup_services.h"

namespace {

TEST(PageSetupServicesTest, DefaultsUntilRegisteredAndAfterUnregistering)
{
    EXPECT_EQ(GetPageSetup().printerDpiX, 300);
    EXPECT_EQ(GetPageSetup().printerDpiY, 300);
    EXPECT_EQ(GetPageSetup().driverScaleX, 1);
    EXPECT_EQ(GetPageSetup().colorPrinter, 0);
    PageSetupFields mine;
    mine.printerDpiX = 600;
    mine.mapColorsToBlack = 1;
    RegisterPageSetup(&mine);
    // Comparing addresses shows that the registered record itself comes back, so a write through
    // GetPageSetup lands in mine.
    EXPECT_EQ(&GetPageSetup(), &mine);
    GetPageSetup().metafileCanvasActive = 1;
    EXPECT_EQ(mine.metafileCanvasActive, 1);
    // mine is a local, so it is unregistered before it goes out of scope. The defaults still hold
    // 0 for metafileCanvasActive because the write above went to mine.
    RegisterPageSetup(nullptr);
    EXPECT_EQ(GetPageSetup().printerDpiX, 300);
    EXPECT_EQ(GetPageSetup().metafileCanvasActive, 0);
}

}  // namespace
