#include "editor/window/FontLoader.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

TEST(FontLoaderTest, TheConfigurationReadBesideTheApplicationIsTheOneItsFontsComeFrom)
{
    FontLoader loader;
    ASSERT_TRUE(loader.waitForConfiguration());
    EXPECT_TRUE(loader.waitForConfiguration()); // a second wait returns at once, with the same answer
    // The application's font list is built from the configuration the thread read.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
}

TEST(FontLoaderTest, ALoaderLeftWithoutWaitingEndsItsThreadsFirst)
{
    // A thread still running when its object goes ends the program.
    { FontLoader loader; }
    { FontLoader loader; loader.prepare({QFont(QStringLiteral("Sans Serif"), 8)}); }
    SUCCEED();
}
