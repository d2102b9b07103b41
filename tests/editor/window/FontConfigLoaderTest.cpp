#include "editor/window/FontConfigLoader.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

TEST(FontConfigLoaderTest, TheConfigurationReadBesideTheApplicationIsTheOneItsFontsComeFrom)
{
    FontConfigLoader loader;
    ASSERT_TRUE(loader.wait());
    EXPECT_TRUE(loader.wait()); // a second wait returns at once, with the same answer
    // The application's font list is built from the configuration the thread read.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
}

TEST(FontConfigLoaderTest, ALoaderLeftWithoutWaitingEndsItsThreadFirst)
{
    // A thread still joinable when its object goes ends the program.
    { FontConfigLoader loader; }
    { FontConfigLoader loader; loader.wait(); }
    SUCCEED();
}
