/*
 * Checks the one-logo store that keeps an on or off flag per cell and writes it back on request.
 * Because only flags are kept, white cells return as OffColour.
 */
#include "editor/model/LogoKeepAside.h"

#include "bitmap/PixelGrid.h"

#include "tests/editor/model/GridPrinter.h"

#include <gtest/gtest.h>

TEST(LogoKeepAsideTest, KeepsTheLogoAndPutsItBackNormalised)
{
    PixelGrid logo(ImageKind::Logo);
    logo.set(0, 0, PixelGrid::On);
    logo.set(13, 71, PixelGrid::On);
    logo.set(5, 5, PixelGrid::White);

    LogoKeepAside aside;
    ASSERT_TRUE(aside.keep(logo));
    EXPECT_EQ(aside.flag(0, 0), 1u);
    EXPECT_EQ(aside.flag(5, 5), 0u);

    PixelGrid restored(ImageKind::Logo);
    // Filling the target first proves that restoring also switches cells off.
    restored.fill(PixelGrid::On);
    ASSERT_TRUE(aside.restore(restored));
    logo.normalise();
    EXPECT_EQ(restored, logo);
}

TEST(LogoKeepAsideTest, StartsAllOffAndIgnoresPictures)
{
    LogoKeepAside aside;
    PixelGrid logo(ImageKind::Logo);
    logo.fill(PixelGrid::On);
    // Nothing has been kept yet, so this writes the initial flags, which are all off.
    aside.restore(logo);
    EXPECT_FALSE(logo.anyOn());

    PixelGrid picture(ImageKind::Picture);
    picture.fill(PixelGrid::On);
    EXPECT_FALSE(aside.keep(picture));
    EXPECT_FALSE(aside.restore(picture));
    // The refused picture was fully on, so a flag of 0 shows that none of it was stored.
    EXPECT_EQ(aside.flag(0, 0), 0u);
    EXPECT_TRUE(picture.isOn(0, 0));
}
