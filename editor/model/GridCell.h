#pragma once

// One cell position of a grid: row 0 at the top, column 0 at the left.
struct GridCell {
    int row = 0;
    int col = 0;

    bool operator==(const GridCell &other) const = default;
};
