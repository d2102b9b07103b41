#pragma once

#include "bitmap/PixelGrid.h"

#include <deque>

// Whole-grid snapshots of the grid being edited, so that edits can be undone and redone.
// The history always refers to one grid; whoever switches to another grid clears it.
class UndoHistory
{
public:
    // How many snapshots an edit leaves at most on the undo stack.
    static constexpr int kEditLimit = 6;

    // Called before an edit: keeps a copy of the grid (dropping the oldest snapshot when
    // kEditLimit are already kept) and forgets everything that could be redone.
    void takeSnapshot(const PixelGrid &current);
    // Puts the newest snapshot back into the grid and keeps the grid's present state for
    // redo. Returns false, leaving everything unchanged, when there is nothing to undo or
    // the snapshot is of another kind than the grid.
    bool undo(PixelGrid &current);
    // The reverse of undo. The state it keeps for undo does not count against kEditLimit.
    bool redo(PixelGrid &current);
    // Forgets every snapshot.
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoCount() const { return static_cast<int>(m_undo.size()); }
    int redoCount() const { return static_cast<int>(m_redo.size()); }

private:
    // Restores the newest snapshot of `from` into the grid, keeping the grid's state on `to`.
    static bool step(std::deque<PixelGrid> &from, std::deque<PixelGrid> &to, PixelGrid &current);

    std::deque<PixelGrid> m_undo; // newest first
    std::deque<PixelGrid> m_redo; // newest first
};
