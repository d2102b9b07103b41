/*
 * Tests the document that joins drawing, undo, saving, kind switching and the kept logo behind one
 * object. Edits go in through its methods, and the results are read back from its grids, history,
 * saved flag, network and signals. The rules under test are mostly about what an operation must
 * leave alone: a failed load keeps the drawing, a kind switch keeps the other grid, and blanking
 * keeps the history. The fixture supplies a saved document with no undo steps, and tests that need
 * an empty start make their own.
 */
#include "editor/model/ImageDocument.h"


#include "tests/editor/model/GridCounts.h"
#include "tests/editor/model/GridPrinter.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts every notification of a document.
struct Notifications {
    // Counting begins when this object is built, so a test creates it after its preparing edits to
    // leave their signals out of the counts.
    explicit Notifications(ImageDocument &document)
        : grid(&document, &ImageDocument::gridChanged)
        , cells(&document, &ImageDocument::cellsChanged)
        , history(&document, &ImageDocument::historyChanged)
        , kind(&document, &ImageDocument::kindChanged)
    {
    }
    QSignalSpy grid;
    QSignalSpy cells;
    QSignalSpy history;
    QSignalSpy kind;
};

// m_document starts with a few logo cells on, just loaded from m_path, so it counts as saved.
class ImageDocumentTest : public ::testing::Test
{
protected:
    // A failed assertion here makes the framework skip the test body, so tests can rely on the
    // file and on the saved state.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("start.vtl"));
        for (int col = 0; col < 5; ++col)
            m_document.press(GridCell{3, col});
        m_document.release();
        ASSERT_TRUE(m_document.save(m_path).written);
        // The presses above left undo steps behind. Clearing them lets a test count its own edits
        // from zero; the load that follows takes no snapshot.
        m_document.clearHistory();
        ASSERT_TRUE(m_document.load(m_path).loaded());
        ASSERT_TRUE(m_document.isSaved());
    }

    QTemporaryDir m_dir;
    QString m_path;
    ImageDocument m_document;
};

} // namespace

// Marking the document unsaved and taking a snapshot are separate effects. A move changes the
// drawing without a snapshot, so undo cannot take it back, and a rewrite by the conversion has
// neither effect.
TEST_F(ImageDocumentTest, EachEditFollowsTheSavedAndUndoRules)
{
    const struct {
        const char *name;
        std::function<void(ImageDocument &)> edit;
        bool staysSaved;
        int snapshots;
    } cases[] = {
        {"a pen press on the canvas", [](ImageDocument &d) { d.press(GridCell{10, 60}); }, false, 1},
        {"a press off the canvas", [](ImageDocument &d) { d.press(std::nullopt); }, true, 0},
        {"clear", [](ImageDocument &d) { d.clear(); }, false, 1},
        {"invert", [](ImageDocument &d) { d.invert(); }, false, 1},
        {"move", [](ImageDocument &d) { d.move(MoveDirection::Down); }, false, 0},
        {"a rewrite by the conversion", [](ImageDocument &d) { d.rewrite(ImageKind::Logo, [](PixelGrid &g) { g.set(0, 0, 0); }); }, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case starts saved and with an undo count of 0, so the expected
        // values belong to that one edit.
        ImageDocument document;
        ASSERT_TRUE(document.load(m_path).loaded());
        c.edit(document);
        EXPECT_EQ(document.isSaved(), c.staysSaved);
        EXPECT_EQ(document.history().undoCount(), c.snapshots);
    }
}

TEST_F(ImageDocumentTest, UndoAndRedoWalkTheEditsOfTheCurrentGrid)
{
    // The grids are held by value, because the document goes on changing while the test still
    // needs the earlier states.
    const PixelGrid loaded = m_document.currentGrid();
    m_document.invert();
    const PixelGrid inverted = m_document.currentGrid();
    m_document.clear();
    EXPECT_FALSE(m_document.currentGrid().anyOn());

    m_document.undo();
    EXPECT_EQ(m_document.currentGrid(), inverted);
    m_document.undo();
    EXPECT_EQ(m_document.currentGrid(), loaded);
    EXPECT_FALSE(m_document.history().canUndo());
    // After two undos, one redo reapplies only the invert; the clear would need a second one.
    m_document.redo();
    EXPECT_EQ(m_document.currentGrid(), inverted);
}

TEST_F(ImageDocumentTest, ObserversHearWhatChanged)
{
    ImageDocument document;
    Notifications heard(document);

    // A press sends one signal for the grid and one for the history, since it both paints and
    // takes a snapshot.
    document.press(GridCell{4, 4});
    EXPECT_EQ(heard.grid.count(), 1);
    EXPECT_EQ(heard.history.count(), 1);

    document.moveTo(GridCell{4, 5});
    ASSERT_EQ(heard.cells.count(), 1);
    // The outer first() picks the first emission, the inner one its first argument, which arrives
    // as a QVariant and has to be unpacked into the vector.
    const auto cells = heard.cells.first().first().value<std::vector<GridCell>>();
    EXPECT_EQ(cells, (std::vector<GridCell>{{4, 5}}));
    EXPECT_EQ(heard.grid.count(), 1) << "a drag names its cells instead of redrawing the grid";
    document.release();

    // The drag added no snapshot of its own, so this one undo covers both the press and the move.
    document.undo();
    EXPECT_EQ(heard.grid.count(), 2);
    EXPECT_EQ(heard.history.count(), 2);
    document.undo(); // nothing left: no notification
    EXPECT_EQ(heard.grid.count(), 2);
    EXPECT_EQ(heard.history.count(), 2);
}

TEST_F(ImageDocumentTest, SwitchingKindStartsAnEmptyHistory)
{
    ImageDocument document;
    document.press(GridCell{1, 1});
    document.release();
    Notifications heard(document);

    // The document is already on the logo, so this call returns false, sends no kind signal and
    // leaves the undo step in place.
    EXPECT_FALSE(document.switchKind(ImageKind::Logo));
    EXPECT_EQ(heard.kind.count(), 0);
    EXPECT_TRUE(document.history().canUndo());

    // A real switch drops the undo steps, as they hold logo states that do not fit a picture. The
    // grid of each kind is stored separately, which is why the logo cell is still there
    // afterwards.
    EXPECT_TRUE(document.switchKind(ImageKind::Picture));
    EXPECT_EQ(heard.kind.count(), 1);
    EXPECT_EQ(heard.history.count(), 1);
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_EQ(document.currentGrid().kind(), ImageKind::Picture);
    EXPECT_FALSE(document.currentGrid().anyOn());
    EXPECT_TRUE(document.grid(ImageKind::Logo).isOn(1, 1)) << "the logo stays as drawn";
}

TEST_F(ImageDocumentTest, OffCellsHoldTheOffColourAfterEveryEdit)
{
    ImageDocument document;
    document.invert(); // every cell on
    document.setTool(DrawingTool::Eraser);
    document.press(GridCell{10, 60}); // the eraser writes white
    // The same stroke goes on erasing here, so white is written by a drag as well as by the press.
    document.moveTo(GridCell{10, 20});
    document.move(MoveDirection::Right); // the emptied column is white
    document.rewrite(ImageKind::Logo, [](PixelGrid &grid) { grid.set(0, 71, 0x00123456); });

    // Drawing code may write white or any other off value, but the document turns them all into
    // OffColour once the edit is done. Comparing the finished grid with PixelGrid::OffColour
    // depends on that.
    EXPECT_EQ(countOf(document.currentGrid(), PixelGrid::White), 0);
    EXPECT_EQ(countOf(document.currentGrid(), 0x00123456), 0);
    // A logo has 72 * 14 = 1008 cells. If the off and on cells add up to that number, no third
    // value is left anywhere.
    EXPECT_EQ(countOf(document.currentGrid(), PixelGrid::OffColour) + onCount(document.currentGrid()),
              72 * ImageKinds::height(ImageKind::Logo));
    EXPECT_EQ(document.currentGrid().at(0, 0), PixelGrid::OffColour);
}

TEST_F(ImageDocumentTest, AFailedLoadLeavesTheGridAndItsSavedFlag)
{
    // The press makes the document unsaved, so the test can tell that a failed load does not mark
    // it as saved again.
    m_document.press(GridCell{12, 20});
    const PixelGrid drawn = m_document.currentGrid();
    Notifications heard(m_document);

    const LogoFile::LoadResult result = m_document.load(m_dir.filePath(QStringLiteral("missing.vtl")));
    EXPECT_FALSE(result.loaded());
    EXPECT_FALSE(result.report.isEmpty());
    EXPECT_EQ(m_document.currentGrid(), drawn);
    EXPECT_FALSE(m_document.isSaved());
    EXPECT_EQ(heard.grid.count(), 0);
}

TEST_F(ImageDocumentTest, TheKeptLogoComesBackOnlyWhileNothingChangedIt)
{
    const PixelGrid loaded = m_document.currentGrid();
    m_document.keepLogoAside();
    EXPECT_TRUE(m_document.restoreLogo());
    EXPECT_EQ(m_document.currentGrid(), loaded);
    // Restoring uses the copy up, so each restore needs a keepLogoAside() before it.
    EXPECT_FALSE(m_document.restoreLogo()) << "the copy is spent";

    m_document.keepLogoAside();
    // The clear makes the copy stale. Putting it back would overwrite newer work, so the restore
    // is refused.
    m_document.clear(); // changed while kept aside
    EXPECT_FALSE(m_document.restoreLogo());
    EXPECT_FALSE(m_document.currentGrid().anyOn()) << "the newer logo stays";
}

TEST_F(ImageDocumentTest, BlankingEmptiesBothGridsButKeepsTheHistory)
{
    ImageDocument document;
    document.press(GridCell{2, 2});
    document.switchKind(ImageKind::Picture);
    document.press(GridCell{25, 3});
    Notifications heard(document);

    document.blankAll();
    EXPECT_FALSE(document.grid(ImageKind::Logo).anyOn());
    EXPECT_FALSE(document.grid(ImageKind::Picture).anyOn());
    // The step still available is the one from the picture press, because the kind switch had
    // already emptied the logo's history.
    EXPECT_TRUE(document.history().canUndo());
    // Two grids are blanked, but observers are told once.
    EXPECT_EQ(heard.grid.count(), 1);
}

TEST_F(ImageDocumentTest, TheLogosNetworkComesWithItsFileAndGoesWithAnOwnFormatLoad)
{
    const NetworkCode network{QStringLiteral("234"), QStringLiteral("15")};
    // The network travels with the adopted grid: passing one sets it, and leaving it out, as
    // further down, removes the earlier one.
    m_document.adopt(PixelGrid(ImageKind::Logo), network);
    EXPECT_EQ(m_document.network(), network);
    m_document.switchKind(ImageKind::Picture);
    m_document.switchKind(ImageKind::Logo);
    EXPECT_EQ(m_document.network(), network) << "a kind switch keeps it";

    EXPECT_FALSE(m_document.load(m_dir.filePath(QStringLiteral("missing.vtl"))).loaded());
    EXPECT_EQ(m_document.network(), network) << "a failed load keeps it";
    // Only a load that succeeds replaces the logo, so only then is the network dropped.
    ASSERT_TRUE(m_document.load(m_path).loaded());
    EXPECT_FALSE(m_document.network()) << "the own formats name no network";

    m_document.adopt(PixelGrid(ImageKind::Logo), network);
    m_document.adopt(PixelGrid(ImageKind::Logo));
    EXPECT_FALSE(m_document.network()) << "a file without one forgets it";
}
