/*
 * Fixes the layout of the drawing canvas in client pixels: which cell a point hits, and where a
 * cell and the whole canvas lie. Blocks are 5 pixels wide and high from (162, 382), points are x
 * then y, and cells are row then column.
 */
#include "editor/window/CanvasGeometry.h"

#include <gtest/gtest.h>

TEST(CanvasGeometryTest, ClientPixelsMapToCellsUpToTheHitAreaEdges)
{
    // Offsets are divided by 5, rounding down: (300, 460) gives column 138 / 5 = 27 and row 78 / 5
    // = 15.
    const struct {
        ImageKind kind;
        QPoint point;
        std::optional<GridCell> cell;
    } cases[] = {
        {ImageKind::Logo, {162, 382}, GridCell{0, 0}},
        {ImageKind::Logo, {166, 386}, GridCell{0, 0}},
        {ImageKind::Logo, {167, 387}, GridCell{1, 1}},
        {ImageKind::Logo, {520, 450}, GridCell{13, 71}},
        {ImageKind::Logo, {161, 400}, std::nullopt},
        {ImageKind::Logo, {300, 381}, std::nullopt},
        {ImageKind::Logo, {521, 400}, std::nullopt}, // the right edge is excluded
        {ImageKind::Logo, {300, 451}, std::nullopt}, // the bottom edge is excluded
        {ImageKind::Logo, {300, 460}, std::nullopt}, // picture rows are outside a logo
        {ImageKind::Picture, {300, 460}, GridCell{15, 27}},
        {ImageKind::Picture, {520, 520}, GridCell{27, 71}},
        {ImageKind::Picture, {520, 521}, std::nullopt},
        {ImageKind::Picture, {-5, -5}, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CanvasGeometry::cellAt(c.point, c.kind), c.cell)
            << c.point.x() << "," << c.point.y() << " kind " << int(c.kind);
    }
}

TEST(CanvasGeometryTest, CellSquaresSitOnePixelInsideTheirBlock)
{
    EXPECT_EQ(CanvasGeometry::cellOrigin({0, 0}), QPoint(162, 382));
    EXPECT_EQ(CanvasGeometry::cellSquare({0, 0}), QRect(163, 383, 4, 4));
    // Column 71 starts at 162 + 71 * 5 = 517, and the one-pixel inset makes it 518.
    EXPECT_EQ(CanvasGeometry::cellSquare({27, 71}), QRect(518, 518, 4, 4));
    // QRect includes both corners, so this is 360 x 70 pixels; its last column and row, 521 and
    // 451, still hit no cell.
    EXPECT_EQ(CanvasGeometry::canvasRect(ImageKind::Logo), QRect(QPoint(162, 382), QPoint(521, 451)));
    EXPECT_EQ(CanvasGeometry::canvasRect(ImageKind::Picture), QRect(QPoint(162, 382), QPoint(521, 521)));
}
