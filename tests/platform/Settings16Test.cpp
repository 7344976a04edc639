/*
 * Checks the largest ordinal, the program name and that ToUpper leaves bytes above ASCII alone.
 */
#include "platform/UpperCase.h"
#include "settings/BuildSettings.h"

#include <gtest/gtest.h>

TEST(Settings16, OrdsmithWidthsAndUpperCasing) {
    EXPECT_EQ(settings::MaxOrdinal, 65535u);
    EXPECT_EQ(settings::ProgramName, "Ordsmith");
    EXPECT_EQ(ToUpper("a\xE0z\xFF"), "A\xE0Z\xFF") << "only a to z are converted";
}
