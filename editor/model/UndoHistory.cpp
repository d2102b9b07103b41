/*
 * Keeps whole-grid copies in two stacks, newest at the front. Undo and redo are one step with the
 * stacks swapped.
 */
#include "editor/model/UndoHistory.h"

void UndoHistory::takeSnapshot(const PixelGrid &current)
{
    // Drops the oldest copies to make room for the new one.
    while (m_undo.size() >= static_cast<size_t>(kEditLimit))
        m_undo.pop_back();
    m_undo.push_front(current);
    m_redo.clear();
}

bool UndoHistory::undo(PixelGrid &current)
{
    return step(m_undo, m_redo, current);
}

bool UndoHistory::redo(PixelGrid &current)
{
    return step(m_redo, m_undo, current);
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

bool UndoHistory::step(std::deque<PixelGrid> &from, std::deque<PixelGrid> &to, PixelGrid &current)
{
    if (from.empty() || from.front().kind() != current.kind())
        return false;
    // Must precede copyFrom, which overwrites the state the opposite call returns to.
    to.push_front(current);
    current.copyFrom(from.front());
    from.pop_front();
    return true;
}
