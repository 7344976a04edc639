#include "build/BuildSettings.h"

#include <gtest/gtest.h>

TEST(Settings16, OrdsmithWidths) {
    EXPECT_TRUE(settings::Is16Bit);
    EXPECT_EQ(settings::MaxOrdinal, 65535u);
    EXPECT_EQ(settings::ProgramName, "Ordsmith");
}
