#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/NetworkCode.h"
#include "bitmap/PixelGrid.h"
#include "editor/model/CanvasStroke.h"
#include "editor/model/GridCell.h"
#include "editor/model/LogoFile.h"
#include "editor/model/LogoKeepAside.h"
#include "editor/model/ToolOperations.h"
#include "editor/model/UndoHistory.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The image being edited: the logo and the picture grid, which of them is current, the undo
// history of the current grid, whether it was saved since its last edit, the network the logo
// is for, the logo's keep-aside copy and the drawing tool. Every editing operation works on the current grid and
// tells the observers what changed through the signals below; nothing here knows a window.
//
// Every off cell holds OffColour after every operation, whatever colour a tool or the
// conversion wrote.
//
// The saved flag: drawing, clipping, clearing, inverting and moving make the grid unsaved,
// so leaving the editor after any of them asks first; a load or a save makes it saved.
class ImageDocument : public QObject
{
    Q_OBJECT
public:
    explicit ImageDocument(QObject *parent = nullptr);

    ImageKind kind() const { return m_kind; }
    const PixelGrid &grid(ImageKind kind) const { return kind == ImageKind::Logo ? m_logo : m_picture; }
    const PixelGrid &currentGrid() const { return grid(m_kind); }
    const UndoHistory &history() const { return m_history; }
    bool isSaved() const { return m_saved; }
    DrawingTool tool() const { return m_tool; }
    PenColour penColour() const { return m_penColour; }
    // The network the logo is for, as the file it was read from names it (an operator logo
    // file); nothing when the grids came from anywhere else. Kinds switch without losing it.
    const std::optional<NetworkCode> &network() const { return m_network; }
    // Names the network the logo is for, or forgets it.
    void setNetwork(std::optional<NetworkCode> network) { m_network = std::move(network); }

    // Makes the other grid current; its history starts empty. Switching to the current kind
    // changes nothing and returns false.
    bool switchKind(ImageKind kind);
    void setTool(DrawingTool tool) { m_tool = tool; }
    void setPenColour(PenColour colour) { m_penColour = colour; }

    // The left button went down over a cell of the current grid, or off the canvas (no cell).
    // On a cell it takes an undo snapshot, applies the tool and makes the grid unsaved; the
    // step says whether it was on the canvas.
    CanvasStroke::Step press(std::optional<GridCell> cell);
    // The pointer moved over a cell, or off the canvas; while the button is down the tool
    // paints the cell, and cellsChanged names the cells written.
    CanvasStroke::Step moveTo(std::optional<GridCell> cell);
    void release() { m_stroke.release(); }

    // Every cell off, after an undo snapshot; the grid becomes unsaved.
    void clear();
    void undo();
    void redo();
    // Every cell flipped, after an undo snapshot.
    void invert();
    // The whole grid shifted by one cell; no snapshot is taken.
    void move(MoveDirection direction);
    // Both grids become all off; the history stays.
    void blankAll();
    // Forgets the undo history.
    void clearHistory();

    // Loads the current grid from a logo or picture file; on success the grid counts as
    // saved and no network is named, on failure both are left as they were.
    LogoFile::LoadResult load(const QString &path);
    // Writes the current grid to exactly this path; on success the grid counts as saved.
    LogoFile::SaveResult save(const QString &path);
    // Takes a grid of the current kind, read from a file in another tool's format, as the
    // current grid, with the network that file names (if any); like a load, it counts as saved.
    void adopt(const PixelGrid &grid, std::optional<NetworkCode> network = std::nullopt);
    // The current grid was written to a file in another tool's format.
    void markSaved() { m_saved = true; }

    // Lets the picture conversion rewrite one grid in place; gridChanged follows. The saved
    // flag is left alone: a rewrite the user asked for as an edit calls markEdited as well.
    template <typename Write>
    decltype(auto) rewrite(ImageKind kind, Write &&write)
    {
        PixelGrid &grid = kind == ImageKind::Logo ? m_logo : m_picture;
        struct Notify {
            ImageDocument *document;
            PixelGrid &grid;
            ~Notify() { document->changed(grid); }
        } notify{this, grid};
        return write(grid);
    }
    void markEdited() { m_saved = false; }

    // Keeps a copy of the logo's on cells while the editor is inactive or hidden.
    void keepLogoAside();
    // Puts the kept copy back, but only while the logo still shows what was kept: a logo
    // changed in the meantime (a file loaded while a dialog had the focus) is newer. Either
    // way the copy is then spent. Returns whether the logo was rewritten.
    bool restoreLogo();

signals:
    // The content of a grid changed as a whole: draw the current grid again.
    void gridChanged();
    // Only these cells of the current grid changed.
    void cellsChanged(const std::vector<GridCell> &cells);
    // What undo and redo can do changed.
    void historyChanged();
    // The other grid became current.
    void kindChanged(ImageKind kind);

private:
    PixelGrid &current() { return m_kind == ImageKind::Logo ? m_logo : m_picture; }
    // Takes an undo snapshot of the current grid before an edit.
    void snapshot();
    // Normalises a grid that was written and tells the observers.
    void changed(PixelGrid &grid);

    PixelGrid m_logo{ImageKind::Logo};
    PixelGrid m_picture{ImageKind::Picture};
    ImageKind m_kind = ImageKind::Logo;
    UndoHistory m_history;
    bool m_saved = false;
    std::optional<NetworkCode> m_network;
    LogoKeepAside m_keepAside;
    bool m_logoKeptAside = false;
    CanvasStroke m_stroke;
    DrawingTool m_tool = DrawingTool::Pen;
    PenColour m_penColour = PenColour::Black;
};
