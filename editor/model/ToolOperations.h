#pragma once

#include "editor/model/GridCell.h"

#include <vector>

class PixelGrid;

// The drawing tools. Line exists only as a menu entry and changes nothing.
enum class DrawingTool { Pen, Eraser, Line };

enum class PenColour { Black, White };

enum class MoveDirection { Right, Left, Up, Down };

// What the drawing tools and the image commands do to a grid. Each tool returns the cells it
// wrote, in the order written, so the caller can repaint exactly those; a cell outside the
// grid changes nothing and returns no cells. None of them takes an undo snapshot.
class ToolOperations
{
public:
    // Applies the tool to the cell under the pointer.
    static std::vector<GridCell> apply(PixelGrid &grid, DrawingTool tool, PenColour colour, GridCell cell);
    // Black stores 0 (on), white stores OffColour.
    static std::vector<GridCell> pen(PixelGrid &grid, PenColour colour, GridCell cell);
    // Stores white (0x00FFFFFF) in the 3 x 3 block around the cell, cut at the grid's edges:
    // the cell, then the column to its left (above, below, beside), then the column to its
    // right (above, below, beside), then the cells above and below.
    static std::vector<GridCell> eraser(PixelGrid &grid, GridCell cell);
    // Every on cell becomes OffColour, every off cell 0.
    static void invert(PixelGrid &grid);
    // Shifts the whole grid by one cell; what is pushed over the edge is lost and the
    // emptied row or column becomes white (0x00FFFFFF).
    static void move(PixelGrid &grid, MoveDirection direction);

private:
    // Every cell takes the value of the cell rowStep rows above and colStep columns to its
    // left; cells with no such source become white.
    static void shift(PixelGrid &grid, int rowStep, int colStep);
};
