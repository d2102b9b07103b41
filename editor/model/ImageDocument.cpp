/*
 * Routes each edit to the current grid and then signals what changed. Strokes go through
 * CanvasStroke, whole-grid commands through ToolOperations and files through LogoFile, while this
 * class keeps the saved flag, network and history in step. Whole-grid writes end in changed(),
 * which normalises before it emits, so observers read settled colours.
 */
#include "editor/model/ImageDocument.h"

ImageDocument::ImageDocument(QObject *parent)
    : QObject(parent)
{
}

bool ImageDocument::switchKind(ImageKind kind)
{
    if (kind == m_kind)
        return false;
    // Set before the signals, so a slot that asks for the current grid gets the new one. The old
    // snapshots are of the other kind, which the history would refuse to restore.
    m_kind = kind;
    m_history.clear();
    emit kindChanged(kind);
    emit historyChanged();
    return true;
}

CanvasStroke::Step ImageDocument::press(std::optional<GridCell> cell)
{
    CanvasStroke::Step step = m_stroke.press(cell, current(), m_history, m_tool, m_penColour);
    if (step.onCanvas) {
        m_saved = false;
        emit historyChanged();
        changed(current());
    }
    return step;
}

CanvasStroke::Step ImageDocument::moveTo(std::optional<GridCell> cell)
{
    CanvasStroke::Step step = m_stroke.move(cell, current(), m_tool, m_penColour);
    // Tests the written cells, not onCanvas, because a move with the button up is on the canvas
    // yet writes nothing. Normalising before the signal turns the eraser's White into OffColour
    // before observers repaint.
    if (!step.changed.empty()) {
        current().normalise();
        emit cellsChanged(step.changed);
    }
    return step;
}

void ImageDocument::snapshot()
{
    m_history.takeSnapshot(current());
    emit historyChanged();
}

void ImageDocument::clear()
{
    snapshot();
    current().fill(PixelGrid::OffColour);
    m_saved = false;
    changed(current());
}

void ImageDocument::undo()
{
    if (!m_history.undo(current()))
        return;
    emit historyChanged();
    changed(current());
}

void ImageDocument::redo()
{
    if (!m_history.redo(current()))
        return;
    emit historyChanged();
    changed(current());
}

void ImageDocument::invert()
{
    snapshot();
    ToolOperations::invert(current());
    m_saved = false;
    changed(current());
}

void ImageDocument::move(MoveDirection direction)
{
    ToolOperations::move(current(), direction);
    m_saved = false;
    changed(current());
}

void ImageDocument::blankAll()
{
    // Both grids are written with OffColour directly, so there is nothing left to normalise and
    // one signal covers the pair.
    m_logo.fill(PixelGrid::OffColour);
    m_picture.fill(PixelGrid::OffColour);
    emit gridChanged();
}

void ImageDocument::clearHistory()
{
    m_history.clear();
    emit historyChanged();
}

LogoFile::LoadResult ImageDocument::load(const QString &path)
{
    LogoFile::LoadResult result = LogoFile::load(path, current());
    if (result.loaded()) {
        m_saved = true;
        m_network.reset();
        changed(current());
    }
    return result;
}

LogoFile::SaveResult ImageDocument::save(const QString &path)
{
    LogoFile::SaveResult result = LogoFile::save(path, current());
    if (result.written)
        m_saved = true;
    return result;
}

void ImageDocument::adopt(const PixelGrid &grid, std::optional<NetworkCode> network)
{
    current().copyFrom(grid);
    m_saved = true;
    m_network = std::move(network);
    changed(current());
}

void ImageDocument::keepLogoAside()
{
    m_keepAside.keep(m_logo);
    m_logoKeptAside = true;
}

bool ImageDocument::restoreLogo()
{
    // The kept flags start all 0 and would match a blank logo, so m_logoKeptAside tells a real
    // copy from that initial state.
    const bool restore = m_logoKeptAside && m_keepAside.matches(m_logo);
    m_logoKeptAside = false;
    if (!restore)
        return false;
    m_keepAside.restore(m_logo);
    emit gridChanged();
    return true;
}

void ImageDocument::changed(PixelGrid &grid)
{
    grid.normalise();
    emit gridChanged();
}
