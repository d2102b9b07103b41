/*
 * Drives the converter window through a WindowHarness and compares several views of one state: the
 * grid of the current kind, pixels read back from canvas and preview, and the state of controls,
 * toolbars and menus. Answers and file names are scripted before the command that asks for them,
 * since the command runs the whole exchange before it returns; the recorded calls then show what
 * was asked. Those counts add up within one harness and start afresh with a new one. Tests that
 * use keys or focus make the window active first, because Qt routes both through the active
 * window.
 */
#include "bitmap/BitString.h"
#include "editor/import/LogoFileFormats.h"
#include "editor/window/CanvasGeometry.h"
#include "editor/window/ClientArea.h"
#include "editor/window/CodeStringDlg.h"
#include "editor/window/CommandIds.h"
#include "editor/window/PictureLoader.h"
#include "editor/window/QtFileDialogs.h"
#include "messaging/dialogs/SendDialogs.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "outbox/Outbox.h"
#include "outbox/send/OutboxRunner.h"
#include "outbox/window/OutboxWindow.h"
#include "widgets/TabButton.h"
#include "resources/Artwork.h"
#include "platform/registry/RegistryKey.h"
#include "tests/editor/import/PictureFixtures.h"
#include "tests/editor/window/WindowHarness.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCursor>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace CommandId;

namespace {

// Blue is in the high byte and red in the low one: 0x84, 0x7C, 0x3E is blue 132, green 124, red
// 62. Black and white read the same either way, so a swapped order would show up in this constant
// alone.
constexpr quint32 kBackground = 0x00847C3E;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
// A cell that is off has two looks: the canvas draws it white, while the preview shows this
// colour, which is also the value the grid holds.
constexpr quint32 kOff = PixelGrid::OffColour;

QString writeBytes(const QByteArray &bytes, const QString &name)
{
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("files")) + QLatin1Char('/') + name;
    // The file is closed when this object goes out of scope, so the bytes are written out before
    // the caller passes the path on.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString text(QWidget *widget)
{
    // Reading the property by name serves buttons and labels alike without a cast; a widget that
    // has no such property gives an empty string.
    return widget->property("text").toString();
}

// Opens a picture in the harness's window with the stretch link turned off, so each stretch
// edit takes its own number.
void openUnlinked(WindowHarness &h)
{
    QApplication::setActiveWindow(&h.window());
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40)));
    // After this click the LinkOn picture is the one showing, which the arrow test asserts before
    // it goes on.
    QTest::mouseClick(h.window().control(LinkOff), Qt::LeftButton);
}

} // namespace

TEST(ConverterDialogTest, StartsWithAnEmptyLogoOnCanvasAndPreview)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantiro Logo Converter"));
    EXPECT_EQ(w.clientArea()->size(), QSize(680, 570));
    EXPECT_EQ(w.currentKind(), ImageKind::Logo);
    // The points are column and row, while square takes row and column, hence the swap. The first
    // two are opposite corners of the 72 by 14 logo.
    for (QPoint cell : {QPoint(0, 0), QPoint(71, 13), QPoint(30, 7)})
        EXPECT_EQ(h.pixel(WindowHarness::square(cell.y(), cell.x())), kWhite);
    EXPECT_EQ(h.pixel(QPoint(167, 400)), kBackground); // a vertical grid line
    EXPECT_EQ(h.pixel(QPoint(200, 387)), kBackground); // a horizontal grid line
    EXPECT_EQ(h.pixel(QPoint(200, 470)), kBackground); // below the logo's canvas
    // The preview gives each cell one pixel. Columns 40 to 111 are 72 cells, rows 200 to 213 are
    // the 14 of a logo, and row 227 is the last of the 28 a picture needs. The part below the logo
    // shows the off colour too.
    for (QPoint p : {QPoint(40, 200), QPoint(111, 213), QPoint(111, 227), QPoint(40, 227)})
        EXPECT_EQ(h.pixel(p), kOff) << p.x() << "," << p.y();
    // The ampersand marks the mnemonic letter and is part of the stored text, so it has to appear
    // in the expected string.
    EXPECT_EQ(text(w.control(SaveFile)), QStringLiteral("&Save Logo"));
    EXPECT_EQ(text(w.control(Send)), QStringLiteral("Se&nd Logo Now"));
    EXPECT_EQ(w.statusText(), QStringLiteral("Ready To Edit User Logo"));
}

TEST(ConverterDialogTest, StartStateEnablesOnlyWhatHasSomethingToWorkOn)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    // With no cell on and no picture open, there is nothing to save, send or clear and no
    // threshold to set.
    for (int id : {SaveFile, Send, ClearButton, FullSlider, ClipSlider})
        EXPECT_FALSE(w.control(id)->isEnabled()) << id;
    for (int id : {OpenImage, LoadFile, Exit, SendTextSms})
        EXPECT_TRUE(w.control(id)->isEnabled()) << id;
    for (int id : {DrawingClip, MainClip, MainSave, DrawingClear, MainClear, DrawingUndo, DrawingRedo})
        EXPECT_FALSE(w.toolbarAction(id)->isEnabled()) << id;
    // Undo and redo on the main toolbar stay enabled with an empty history, unlike their twins on
    // the drawing toolbar, so their commands must cope with having nothing to do.
    for (int id : {MainUndo, MainRedo, MainOpen, MainLoad})
        EXPECT_TRUE(w.toolbarAction(id)->isEnabled()) << id;
    // isHidden reads the widget's own flag, so it tells a control that was hidden on purpose from
    // one whose parent is merely not on screen.
    for (int id : {ClipImage, SaveAndExit, ClearButton, TabControl, StatusText})
        EXPECT_TRUE(w.control(id)->isHidden()) << id;
}

TEST(ConverterDialogTest, MenuUpdateRuleDisablesItemsWithoutHandlersAndFollowsState)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    // The table mixes two reasons for a disabled item: some commands have no handler, while close,
    // undo and redo wait for a picture or a history. Save is enabled here although the Save button
    // is not.
    const struct {
        int id;
        bool enabled;
    } cases[] = {
        {FileOpen, true},         {FileClose, false},       {FileSave, true},         {FileSaveAs, false},
        {FileExit, true},         {EditUndo, false},        {EditRedo, false},        {EditClear, true},
        {EditSelectAll, false},   {ToolsBinaryString, true}, {ToolsHexString, true},  {ToolsInvert, true},
        {ImageLogo, true},        {ImagePicture, true},     {ImageStartupLogo, false}, {DrawEraser, true},
        {DrawPen, true},          {DrawLine, true},         {DrawRectSolid, false},   {DrawRectHollow, false},
        {DrawEllipseSolid, false}, {DrawEllipseHollow, false}, {DrawBucketFill, false}, {HelpContents, true},
        {HelpAbout, true},        {ToolsOutbox, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(w.isMenuCommandEnabled(c.id), c.enabled) << c.id;
    EXPECT_TRUE(w.isMenuCommandChecked(ImageLogo));
    EXPECT_FALSE(w.isMenuCommandChecked(ImagePicture));

    // An open picture is what enables Close, and a painted cell is what enables Undo; each is
    // checked right after the step that brings it about.
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(40, 20, 20)));
    EXPECT_TRUE(w.isMenuCommandEnabled(FileClose));
    h.click(WindowHarness::square(3, 3));
    EXPECT_TRUE(w.isMenuCommandEnabled(EditUndo));
}

TEST(ConverterDialogTest, OpensAPictureThroughTheDialogAndShowsItOnCanvasAndPreview)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 20, 40)));
    ASSERT_EQ(h.files.calls().size(), 1);
    // Just the start of the filter is compared, so further picture formats may follow the first
    // four patterns.
    EXPECT_TRUE(h.files.calls().first().filter.startsWith(QStringLiteral("Image files|*.bmp;*.jpg;*.gif;*.ico;")));
    EXPECT_TRUE(h.responder.calls().isEmpty());

    const PixelGrid &logo = w.grid(ImageKind::Logo);
    // Half of the 80 columns are black, so the edge falls near column 36 of the logo's 72. Columns
    // 30 and 45 lie on either side of it, far enough away that rounding in the conversion does not
    // matter.
    EXPECT_TRUE(logo.isOn(7, 0));
    EXPECT_TRUE(logo.isOn(7, 30));
    EXPECT_FALSE(logo.isOn(7, 45));
    EXPECT_FALSE(logo.isOn(7, 71));
    EXPECT_EQ(h.pixel(WindowHarness::square(7, 0)), kBlack);
    EXPECT_EQ(h.pixel(WindowHarness::square(7, 71)), kWhite);
    EXPECT_EQ(h.pixel(WindowHarness::preview(7, 0)), kBlack);
    EXPECT_EQ(h.pixel(WindowHarness::preview(7, 71)), kOff);
    // Row 20 exists in a picture but not in a 14 row logo.
    EXPECT_EQ(h.pixel(WindowHarness::preview(20, 0)), kOff); // below the logo
    EXPECT_TRUE(w.control(FullSlider)->isEnabled());
    EXPECT_TRUE(w.control(SaveFile)->isEnabled());
    EXPECT_TRUE(w.control(Send)->isEnabled());
    EXPECT_TRUE(w.toolbarAction(MainClip)->isEnabled());
    // Two pictures in one place stand for one state, so exactly one should show. isVisibleTo asks
    // whether the control would show along with its window, which does not depend on the window
    // being on screen.
    EXPECT_FALSE(w.control(FullIndicatorOff)->isVisibleTo(&w));
    EXPECT_TRUE(w.control(FullIndicatorOn)->isVisibleTo(&w));
}

TEST(ConverterDialogTest, PicturesTooLargeOrCutShortAreReported)
{
    const QByteArray jpeg = PictureFixtures::jpegBytes(QSize(200, 100));
    // The first file is refused from the size it declares, with no picture opened. The second
    // holds real data that stops halfway, so what could be decoded is kept and the report comes as
    // well.
    const struct { const char *what; QString path; QString message; bool opens; } cases[] = {
        {"a PNG declaring 12000 x 12000",
         PictureFixtures::writeBytes(PictureFixtures::pngDeclaring(12000, 12000), QStringLiteral("huge.png")),
         QStringLiteral("Vantiro has detected that your system is low on resources, please quit some programs and try "
                        "again later"),
         false},
        {"a JPEG cut in half", PictureFixtures::writeBytes(jpeg.left(jpeg.size() / 2), QStringLiteral("half.jpg")),
         QStringLiteral("The image file specified ends before its picture does; only the part that could be read is "
                        "shown"),
         true},
    };
    for (const auto &c : cases) {
        // A new harness for each case keeps the count of message boxes at one and leaves no
        // picture open from the case before.
        WindowHarness h;
        ConverterDialog &w = h.window();
        h.openThroughDialog(c.path);
        ASSERT_EQ(h.responder.calls().size(), 1) << c.what;
        const MsgBoxRequest report = h.responder.calls().first().request;
        EXPECT_EQ(report.title, QStringLiteral("Vantiro Logo Converter")) << c.what;
        EXPECT_EQ(report.heading, QStringLiteral("Read Image Error")) << c.what;
        EXPECT_EQ(report.message, c.message) << c.what;
        EXPECT_EQ(report.buttons, MsgBoxButtons::Ok) << c.what;
        EXPECT_EQ(report.picture, 104) << c.what;
        // Close is enabled while a picture is open, so it tells whether the file was taken in
        // spite of the report.
        EXPECT_EQ(w.isMenuCommandEnabled(FileClose), c.opens) << c.what;
    }
}

TEST(ConverterDialogTest, PenPaintsThePressedCellAndADragPaintsOnlyTheCellsReported)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.press(WindowHarness::square(2, 10));
    h.moveTo(WindowHarness::square(2, 11));
    h.moveTo(WindowHarness::square(2, 15)); // a fast move skips cells 12 to 14
    h.release(WindowHarness::square(2, 15));
    const PixelGrid &logo = w.grid(ImageKind::Logo);
    EXPECT_TRUE(logo.isOn(2, 10));
    EXPECT_TRUE(logo.isOn(2, 11));
    EXPECT_FALSE(logo.isOn(2, 13));
    EXPECT_TRUE(logo.isOn(2, 15));
    // Columns 10, 11 and 15 are on. No line is drawn between two reported positions, so a count of
    // three also rules out cells the checks above do not name.
    EXPECT_EQ(WindowHarness::countOn(logo), 3);
    EXPECT_EQ(h.pixel(WindowHarness::square(2, 15)), kBlack);
    EXPECT_EQ(h.pixel(WindowHarness::square(2, 13)), kWhite);
    EXPECT_EQ(h.pixel(WindowHarness::preview(2, 15)), kBlack);
    // The whole drag is one step to undo, not one step for each cell.
    EXPECT_EQ(w.history().undoCount(), 1);
    EXPECT_FALSE(w.isSaved());
    EXPECT_TRUE(w.control(SaveFile)->isEnabled());
    EXPECT_EQ(w.cursorId(), 164);
}

TEST(ConverterDialogTest, LeavingTheCanvasEndsTheDrag)
{
    WindowHarness h;
    h.press(WindowHarness::square(5, 5));
    // This point lies outside the canvas, which ends the stroke although no release was sent. The
    // next move is back inside and must not paint.
    h.moveTo(QPoint(100, 100));
    h.moveTo(WindowHarness::square(5, 8));
    EXPECT_FALSE(h.window().grid(ImageKind::Logo).isOn(5, 8));
    EXPECT_EQ(h.window().cursorId(), 164);
}

TEST(ConverterDialogTest, EraserAndWhitePenClearCellsThatReadOffAfterTheRedraw)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    w.runCommand(ToolsInvert); // everything on
    w.runCommand(DrawingEraser);
    EXPECT_EQ(w.statusText(), QStringLiteral("Rubber Selected"));
    h.click(WindowHarness::square(5, 5));
    h.click(WindowHarness::square(0, 0));
    h.moveTo(WindowHarness::square(0, 0), false);
    // The logo has 72 times 14, or 1008, cells. The eraser clears a block of three by three around
    // the pressed cell, so the first click takes 9. At the corner only two by two of that block
    // lie inside the grid, which takes 4.
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1008 - 9 - 4);
    // Cell (6, 6) was never clicked; it is cleared as a corner of the block around (5, 5).
    EXPECT_EQ(h.pixel(WindowHarness::square(6, 6)), kWhite);
    EXPECT_EQ(h.pixel(WindowHarness::preview(6, 6)), kOff);
    EXPECT_EQ(w.grid(ImageKind::Logo).at(6, 6), kOff); // erased cells hold the off colour
    EXPECT_EQ(w.cursorId(), 143);

    w.runCommand(DrawingPen);
    w.runCommand(PenWhite);
    EXPECT_EQ(w.statusText(), QStringLiteral("White Pen Selected"));
    h.click(WindowHarness::square(10, 40));
    EXPECT_EQ(w.grid(ImageKind::Logo).at(10, 40), kOff);
    // The bit string has 32 header characters and then rows of 72, so row 10, column 40 is at 32 +
    // 720 + 40 = 792. A cell cleared with the white pen has to be written as off there.
    EXPECT_EQ(BitString::fromGrid(w.grid(ImageKind::Logo)).at(32 + 10 * 72 + 40), QLatin1Char('0'));
}

TEST(ConverterDialogTest, UndoAndRedoFollowThePressesAndEnableBothToolbarsAndTheMenu)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(1, 1));
    h.click(WindowHarness::square(1, 2));
    EXPECT_TRUE(w.toolbarAction(DrawingUndo)->isEnabled());
    EXPECT_FALSE(w.toolbarAction(DrawingRedo)->isEnabled());

    // The two ids belong to different bars but work on one history: two clicks made two steps, and
    // one undo from each takes both back.
    w.runCommand(MainUndo);
    w.runCommand(EditUndo);
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);
    EXPECT_EQ(h.pixel(WindowHarness::square(1, 1)), kWhite);
    EXPECT_FALSE(w.toolbarAction(DrawingUndo)->isEnabled());
    EXPECT_FALSE(w.isMenuCommandEnabled(EditUndo));
    EXPECT_TRUE(w.isMenuCommandEnabled(EditRedo));
    EXPECT_TRUE(w.toolbarAction(MainUndo)->isEnabled());

    // The main toolbar's undo is still enabled here, so this call can really happen and must leave
    // the grid alone.
    w.runCommand(MainUndo); // nothing left to undo
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);

    // Redo goes forward in the order the cells were painted, so the second one brings back (1, 2).
    w.runCommand(DrawingRedo);
    w.runCommand(EditRedo);
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(1, 2));
    EXPECT_EQ(h.pixel(WindowHarness::square(1, 2)), kBlack);
    EXPECT_FALSE(w.toolbarAction(DrawingRedo)->isEnabled());

    // Undoing first puts a step on the redo side; without it the click would have nothing to
    // forget and the last check would prove nothing.
    w.runCommand(EditUndo);
    h.click(WindowHarness::square(4, 4)); // a new edit forgets the redo
    EXPECT_FALSE(w.toolbarAction(DrawingRedo)->isEnabled());
}

TEST(ConverterDialogTest, AcceleratorsSwitchKindsAndTheSwitchRebuildsTheGrid)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    QApplication::setActiveWindow(&w);
    h.click(WindowHarness::square(3, 3));
    // The keys go to the window itself, so the switch passes through the accelerator table instead
    // of calling the command directly.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(w.currentKind(), ImageKind::Picture);
    EXPECT_TRUE(w.isMenuCommandChecked(ImagePicture));
    EXPECT_EQ(qobject_cast<CTabButton *>(w.control(TabPicture))->state(), CTabButton::Pressed);
    EXPECT_EQ(qobject_cast<CTabButton *>(w.control(TabLogo))->state(), CTabButton::Released);
    EXPECT_EQ(text(w.control(LoadFile)), QStringLiteral("&Load Picture"));
    EXPECT_EQ(w.statusText(), QStringLiteral("Ready To Edit User Picture"));
    // This is the last cell of a 28 row picture, so the canvas must have grown past the 14 rows of
    // the logo.
    EXPECT_EQ(h.pixel(WindowHarness::square(27, 71)), kWhite);
    // The click on the logo had made a step. Switching kinds drops it, because a snapshot of one
    // kind does not fit the grid of the other.
    EXPECT_EQ(w.history().undoCount(), 0);
    EXPECT_FALSE(w.toolbarAction(DrawingUndo)->isEnabled());

    h.click(WindowHarness::square(20, 5));
    EXPECT_TRUE(w.grid(ImageKind::Picture).isOn(20, 5));
    EXPECT_EQ(h.pixel(WindowHarness::preview(20, 5)), kBlack);

    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(w.currentKind(), ImageKind::Logo);
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0); // rebuilt: no picture file open
    // Row 20 belongs to the picture alone, so after the switch back its place on the canvas must
    // be painted over with the background.
    EXPECT_EQ(h.pixel(WindowHarness::square(20, 5)), kBackground);
    EXPECT_EQ(h.pixel(WindowHarness::preview(20, 5)), kOff);
}

TEST(ConverterDialogTest, TabButtonsSwitchKindAndStayOpposite)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    auto *logo = qobject_cast<CTabButton *>(w.control(TabLogo));
    auto *picture = qobject_cast<CTabButton *>(w.control(TabPicture));
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(w.currentKind(), ImageKind::Picture);
    EXPECT_EQ(logo->state(), CTabButton::Released);
    // The tabs are toggles: a second click on the pressed one releases it, and the other kind
    // takes over, so one of the pair is pressed at each step.
    QTest::mouseClick(picture, Qt::LeftButton); // released again: back to the logo
    EXPECT_EQ(w.currentKind(), ImageKind::Logo);
    EXPECT_EQ(logo->state(), CTabButton::Pressed);
    EXPECT_EQ(picture->state(), CTabButton::Released);
}

TEST(ConverterDialogTest, SwitchingToPictureWithAnImageOpenConvertsItAfresh)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40)));
    // A hand edit made before the switch. It must not survive, since the new grid comes from the
    // picture file and not from the logo on show.
    h.click(WindowHarness::square(0, 70));
    w.runCommand(ImagePicture);
    const PixelGrid &picture = w.grid(ImageKind::Picture);
    // Row 25 exists in a picture and not in a logo. The picture is black up to its middle, near
    // column 36, so column 10 is on and column 60 is off.
    EXPECT_TRUE(picture.isOn(25, 10));
    EXPECT_FALSE(picture.isOn(25, 60));
    EXPECT_EQ(h.pixel(WindowHarness::square(25, 10)), kBlack);
    EXPECT_EQ(w.history().undoCount(), 0);
}

TEST(ConverterDialogTest, SavesAndLoadsTheImageThroughTheFileDialogs)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    // The first and the last cell of the logo are used, so a file that is shifted or cut short
    // would lose one of them.
    h.click(WindowHarness::square(0, 0));
    h.click(WindowHarness::square(13, 71));
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("save"));
    // The name is given without an extension; the file is looked for below as x.vtl.
    h.files.queue(dir + QStringLiteral("/x"));
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(h.files.calls().size(), 1);
    EXPECT_TRUE(h.files.calls().first().save);
    EXPECT_TRUE(h.files.calls().first().filter.startsWith(QStringLiteral("Vantiro Logo files (*.vtl)|*.vtl|")));
    QFile saved(dir + QStringLiteral("/x.vtl"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // A saved file is the bit string itself, one byte for each character, with nothing before or
    // after it.
    EXPECT_EQ(bytes, BitString::fromGrid(w.grid(ImageKind::Logo)).toLatin1());
    EXPECT_TRUE(w.isSaved());

    // Clearing makes sure the cells seen after the load come from the file. It also counts as a
    // change, so the saved mark goes.
    w.runCommand(EditClear);
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);
    EXPECT_FALSE(w.isSaved());
    h.files.queue(dir + QStringLiteral("/x.vtl"));
    w.runCommand(LoadFile);
    EXPECT_TRUE(h.files.calls().last().filter.startsWith(QStringLiteral("Vantiro Logo files (*.vtl) | *.vtl|")));
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(0, 0));
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(13, 71));
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 2);
    EXPECT_EQ(h.pixel(WindowHarness::square(13, 71)), kBlack);
    EXPECT_EQ(w.statusText(), QStringLiteral("Logo Loaded from file"));
    EXPECT_TRUE(w.isSaved());
    EXPECT_TRUE(w.control(Send)->isEnabled());

    EXPECT_TRUE(w.toolbarAction(DrawingUndo)->isEnabled()); // a load keeps the history
}

TEST(ConverterDialogTest, SaveAppendsTheExtensionOnlyWhenTheNameLacksIt)
{
    // The extension is compared without regard to case, so A.VTL stays as it is. Another extension
    // is kept as part of the name: b.txt becomes b.txt.vtl, and even the picture extension is not
    // taken for the logo's.
    const struct {
        const char *chosen;
        const char *written;
    } cases[] = {{"a", "a.vtl"}, {"a.vtl", "a.vtl"}, {"A.VTL", "A.VTL"}, {"b.txt", "b.txt.vtl"}, {"c.vtp", "c.vtp.vtl"}};
    // "Save & Exit" names its file by the same rule as Save.
    for (const int command : {SaveFile, SaveAndExit}) {
        for (const auto &c : cases) {
            WindowHarness h;
            const QString dir = TestEnvironment::makeTempDir(QStringLiteral("ext"));
            h.files.queue(dir + QLatin1Char('/') + QLatin1String(c.chosen));
            h.window().runCommand(command);
            // The whole folder is compared, so a second file left beside the expected one fails
            // the test too.
            EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QLatin1String(c.written)})
                << c.chosen << " command " << command;
        }
    }
}

TEST(ConverterDialogTest, SaveAsksBeforeReplacingAFileAndReportsAFileThatCannotBeWritten)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(1, 1));
    const QString existing = writeBytes("old", QStringLiteral("keep.vtl"));
    // The second button is No, so the file has to keep its old bytes and the drawing stays marked
    // as unsaved.
    h.responder.setAnswers({2});
    h.files.queue(existing);
    w.runCommand(SaveFile);
    ASSERT_EQ(h.responder.calls().size(), 1);
    EXPECT_EQ(h.responder.calls().first().request.buttons, 152);
    QFile kept(existing);
    kept.open(QIODevice::ReadOnly);
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_FALSE(w.isSaved());

    // A folder where the file should go: reported, nothing saved.
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("dir")) + QStringLiteral("/taken.vtl");
    QDir().mkpath(folder);
    h.responder.setAnswers({1});
    h.files.queue(folder);
    w.runCommand(SaveFile);
    // The count runs on from above: one refused replacement, then the same question for the
    // folder, then the report that the write failed.
    ASSERT_EQ(h.responder.calls().size(), 3);
    EXPECT_EQ(h.responder.calls().last().request.buttons, 150);
    EXPECT_EQ(h.responder.calls().last().request.picture, 101);
    EXPECT_FALSE(w.isSaved());
}

TEST(ConverterDialogTest, SaveRefusesALinkOrAFifoAndLeavesWhatIsThere)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(1, 1));
    const QString target = writeBytes("target", QStringLiteral("target.vtl"));
    const QString folder = QFileInfo(target).absolutePath();
    const QString fifo = folder + QStringLiteral("/fifo.vtl");
    // Opening a FIFO for writing normally blocks until a reader turns up, and there is none here.
    // The refusal has to come before such an open, or the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link is tried with two extensions, because the extension chosen selects the format to
    // write, and each format must refuse the link.
    const struct {
        QString chosen;
        const char *reason;
        mode_t type; // what stays at the chosen path
    } cases[] = {
        {folder + QStringLiteral("/link.vtl"), "symbolic link", S_IFLNK},
        {folder + QStringLiteral("/link.png"), "symbolic link", S_IFLNK},
        {fifo, "FIFO", S_IFIFO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // The FIFO is already there; the links are made for their own case.
        if (c.chosen != fifo) {
            ASSERT_TRUE(QFile::link(target, c.chosen));
        }
        h.responder.setDefaultAnswer(1); // replace the file, then close the report
        h.files.queue(c.chosen);
        w.runCommand(SaveFile);
        ASSERT_FALSE(h.responder.calls().isEmpty());
        // One harness serves all the cases and its calls pile up, so the last one is taken: the
        // report, which comes after the question about replacing.
        const MsgBoxRequest report = h.responder.calls().last().request;
        EXPECT_EQ(report.title, QStringLiteral("Vantiro Logo Converter"));
        EXPECT_EQ(report.heading, QStringLiteral("Write Image Error"));
        EXPECT_TRUE(report.message.contains(QLatin1StringView(c.reason))) << report.message.toStdString();
        EXPECT_FALSE(w.isSaved());
        struct stat info {};
        // lstat describes the entry itself. stat would follow the link and show a regular file,
        // which would hide whether the link had been replaced.
        ASSERT_EQ(::lstat(QFile::encodeName(c.chosen).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
    // Read after the loop, so it covers both links: neither save may have written through to the
    // file they point at.
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("target"));
}

TEST(ConverterDialogTest, LoadingAFileOfTheWrongLengthReportsItAndKeepsTheGrid)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(2, 2));
    h.responder.setAnswers({2}); // the drawing need not be saved first
    // A logo string is 32 + 72 * 14 = 1040 characters. One more is enough to be refused, so the
    // length has to match exactly.
    h.files.queue(writeBytes(QByteArray(1041, '1'), QStringLiteral("long.vtl")));
    w.runCommand(MainLoad);
    // The first call is the question about the unsaved cell, the second the report about the file.
    ASSERT_EQ(h.responder.calls().size(), 2);
    const MsgBoxRequest report = h.responder.calls().last().request;
    EXPECT_EQ(report.title, QStringLiteral("Vantiro Logo Converter"));
    EXPECT_EQ(report.heading, QStringLiteral("Read Image Error"));
    EXPECT_EQ(report.message, QStringLiteral("The image file specified is not a valid windows image file"));
    EXPECT_EQ(report.buttons, MsgBoxButtons::Ok);
    EXPECT_EQ(report.picture, MsgBoxPicture::Error);
    // The drawn cell is still there: a file that is refused must not clear the grid first.
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1);
    EXPECT_FALSE(w.isSaved());
}

TEST(ConverterDialogTest, LoadingAPictureFileInPictureKindTakesEveryPixelThatIsNotZeroAsOn)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    w.runCommand(ImagePicture);
    // 32 header characters and 72 * 28 = 2016 pixels make the 2048 characters of a picture. The
    // pixels are all '2', neither of the digits the program writes, and each must still count as
    // on.
    h.files.queue(writeBytes(QByteArray(32, '0') + QByteArray(2016, '2'), QStringLiteral("all.vtp")));
    w.runCommand(LoadFile);
    EXPECT_TRUE(
        h.files.calls().last().filter.startsWith(QStringLiteral("Vantiro Picture Message Files (*.vtp)|*.vtp|")));
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Picture)), 2016);
    EXPECT_EQ(w.statusText(), QStringLiteral("Picture Loaded from file"));
}

TEST(ConverterDialogTest, CloseImageAsksAndYesThenCancelKeepsEverything)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    const QString path = WindowHarness::writeFixture(WindowHarness::halfBlack(40, 20, 20));
    h.openThroughDialog(path);
    // A copy, not a reference: comparing the live grid with itself would prove nothing.
    const PixelGrid before = w.grid(ImageKind::Logo);
    // Yes leads to the save dialog, and an empty name stands for cancelling it. That must call off
    // the close as well, or work the user wanted to keep would be lost.
    h.responder.setAnswers({1});
    h.files.queue(QString()); // the save dialog is cancelled
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(h.responder.calls().size(), 1);
    const MsgBoxRequest prompt = h.responder.calls().first().request;
    EXPECT_EQ(prompt.heading, QStringLiteral("Save Changes..."));
    EXPECT_EQ(prompt.message, QStringLiteral("Do you want to save changes in your Logo/Picutre Message"));
    EXPECT_EQ(prompt.buttons, 152);
    EXPECT_EQ(prompt.picture, 103);
    EXPECT_EQ(w.imagePath(), path);
    EXPECT_EQ(w.grid(ImageKind::Logo), before);

    // With No the same command goes through: the picture is closed, the grid is emptied, and the
    // controls that need a picture go back to their start state.
    h.responder.setAnswers({2});
    w.runCommand(FileClose);
    EXPECT_TRUE(w.imagePath().isEmpty());
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);
    EXPECT_EQ(h.pixel(WindowHarness::square(7, 0)), kWhite);
    EXPECT_FALSE(w.control(FullSlider)->isEnabled());
    EXPECT_FALSE(w.toolbarAction(MainClip)->isEnabled());
    EXPECT_TRUE(w.control(FullIndicatorOff)->isVisibleTo(&w));
    EXPECT_FALSE(w.isMenuCommandEnabled(FileClose));
}

TEST(ConverterDialogTest, ExitAsksUnlessNothingIsLostAndStaysOpenWhenTheSaveIsCancelled)
{
    {
        WindowHarness h;
        h.window().runCommand(Exit); // an empty logo: nothing to ask about
        EXPECT_TRUE(h.responder.calls().isEmpty());
        EXPECT_FALSE(h.window().isVisible());
    }
    {
        WindowHarness h;
        // One cell on is enough to make leaving ask first.
        h.click(WindowHarness::square(1, 1));
        h.responder.setAnswers({1});
        // Yes followed by a cancelled save leaves the work unsaved, so the window has to stay
        // open.
        h.files.queue(QString());
        h.window().runCommand(FileExit);
        EXPECT_EQ(h.responder.calls().size(), 1);
        EXPECT_TRUE(h.window().isVisible());
        h.responder.setAnswers({2});
        h.window().close(); // the close box runs the same exit
        // Two in total: one question from the exit command and one from the close box.
        EXPECT_EQ(h.responder.calls().size(), 2);
        EXPECT_FALSE(h.window().isVisible());
    }
}

TEST(ConverterDialogTest, EscapeAndEnterNeverCloseTheWindow)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    QApplication::setActiveWindow(&w);
    // A stock QDialog closes on Escape and lets Return press its default button. The main window
    // must do neither, since a stray key would end the program.
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Return);
    // Return posts its command instead of running it, so the queue has to be emptied before the
    // window's state says anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(h.responder.calls().isEmpty());
}

TEST(ConverterDialogTest, EnterPostsTheCommandOfTheFocusedControl)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    QApplication::setActiveWindow(&w);
    w.control(OpenImage)->setFocus();
    // No file name is queued here; the test asks just whether and when the file dialog is reached.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_TRUE(h.files.calls().isEmpty()); // posted, not run at once
    QCoreApplication::processEvents();
    ASSERT_EQ(h.files.calls().size(), 1);
    EXPECT_TRUE(h.files.calls().first().filter.startsWith(QStringLiteral("Image files|*.bmp;*.jpg;*.gif;*.ico;")));
}

TEST(ConverterDialogTest, ArrowPicturesUnlinkTheStretchAndApplyTheNumberInTheirEdit)
{
    // A number typed but not yet applied sits in the edit when its arrow picture is clicked.
    // The other edit keeps its number, since the link is off before the number is applied.
    const struct {
        int arrow;
        int edit;
        int other;
        const char *typed;
        const char *applied;
    } cases[] = {{ArrowHorizontal, StretchWidth, StretchHeight, "60", "60"},
                 {ArrowHorizontal, StretchWidth, StretchHeight, "999", "230"},
                 {ArrowVertical, StretchHeight, StretchWidth, "30", "30"},
                 {ArrowVertical, StretchHeight, StretchWidth, "1", "2"}};
    for (const auto &c : cases) {
        WindowHarness h;
        ConverterDialog &w = h.window();
        openUnlinked(h);
        // LinkOn shows before the arrow is clicked and LinkOff after it, so the change below is
        // the work of that click.
        ASSERT_TRUE(w.control(LinkOn)->isVisibleTo(&w));
        auto *edit = qobject_cast<QLineEdit *>(w.control(c.edit));
        auto *other = qobject_cast<QLineEdit *>(w.control(c.other));
        const QString otherBefore = other->text();
        // Setting the text from code sends no keystrokes and does not finish the edit, which
        // leaves the number waiting for the arrow to apply it.
        edit->setText(QLatin1String(c.typed));

        QTest::mouseClick(w.control(c.arrow), Qt::LeftButton);
        EXPECT_TRUE(w.control(LinkOff)->isVisibleTo(&w)) << c.typed;
        EXPECT_FALSE(w.control(LinkOn)->isVisibleTo(&w)) << c.typed;
        // The arrow also moves the focus into its edit, ready for the next number to be typed over
        // the old one.
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.typed;
        EXPECT_EQ(edit->text(), QLatin1String(c.applied)) << c.typed;
        if (qstrcmp(c.typed, c.applied) == 0) { // a clamped number replaces the selected text
            EXPECT_EQ(edit->selectedText(), edit->text()) << c.typed;
        }
        EXPECT_EQ(other->text(), otherBefore) << c.typed;
    }
}

TEST(ConverterDialogTest, ANumberTypedIntoAStretchEditIsRaisedToTheMinimumOnlyWhenFinished)
{
    // Typing keystroke by keystroke: a number below the minimum waits until the edit is
    // finished (Enter, or the focus leaving it); one above the maximum is clamped at once.
    enum class Finish { NotYet, Enter, Leave };
    // "100" passes through "1" on its way. If that were raised to 2 at once, the next keys would
    // make it 200, so a low number has to wait. A number above 230 cannot become valid by typing
    // more digits, so it is cut without waiting.
    const struct {
        const char *typed;
        Finish finish;
        const char *shown;
    } cases[] = {{"100", Finish::NotYet, "100"}, {"100", Finish::Enter, "100"}, {"1", Finish::NotYet, "1"},
                 {"1", Finish::Enter, "2"},      {"1", Finish::Leave, "2"},     {"999", Finish::NotYet, "230"}};
    for (const auto &c : cases) {
        WindowHarness h;
        openUnlinked(h);
        auto *edit = qobject_cast<QLineEdit *>(h.window().control(StretchWidth));
        edit->setFocus();
        // With the old number selected, the first key replaces it; otherwise the digits would be
        // added to what is there.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        if (c.finish == Finish::Enter)
            QTest::keyClick(edit, Qt::Key_Return);
        // Moving the focus to the other edit finishes this one without Enter.
        if (c.finish == Finish::Leave)
            h.window().control(StretchHeight)->setFocus();
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed << " " << int(c.finish);
    }
}

TEST(ConverterDialogTest, StretchSpinButtonsShowTheirArrowsAndStepTheirEdit)
{
    // The widths of the white rows inside one button's border, top to bottom.
    const auto arrowRows = [](const QImage &image, const QRect &button) {
        QList<int> widths;
        // bottom() and right() are the last row and column inside the rectangle, so starting one
        // in and stopping before them leaves out a border one pixel wide on each side.
        for (int y = button.top() + 1; y < button.bottom(); ++y) {
            int white = 0;
            // Setting the alpha bits first means that white is recognised whatever the alpha of
            // the grabbed image.
            for (int x = button.left() + 1; x < button.right(); ++x)
                white += (image.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF;
            // Rows without white are dropped, so the list holds the arrow alone and its first
            // entry is the arrow's topmost row.
            if (white > 0)
                widths.append(white);
        }
        return widths;
    };
    WindowHarness h;
    ConverterDialog &w = h.window();
    QApplication::setActiveWindow(&w);
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40)));
    for (const auto &[spinId, editId] : {std::pair{StretchWidthSpin, StretchWidth}, std::pair{StretchHeightSpin, StretchHeight}}) {
        QWidget *spin = w.control(spinId);
        const QImage image = spin->grab().toImage();
        // The upper button takes the rounded down half and the lower one the rest, so an odd
        // height loses no row.
        const int half = image.height() / 2;
        const QList<int> up = arrowRows(image, QRect(0, 0, image.width(), half));
        const QList<int> down = arrowRows(image, QRect(0, half, image.width(), image.height() - half));
        // Fewer than three rows would not show a triangle, and an empty list would let the loop
        // below pass without checking anything.
        ASSERT_GE(up.size(), 3) << spinId;
        ASSERT_EQ(down.size(), up.size()) << spinId;
        for (int row = 1; row < up.size(); ++row) {
            EXPECT_GT(up[row], up[row - 1]) << spinId << " row " << row; // point at the top
            EXPECT_LT(down[row], down[row - 1]) << spinId << " row " << row; // point at the bottom
        }

        auto *edit = qobject_cast<QLineEdit *>(w.control(editId));
        const int before = edit->text().toInt();
        // The click lands in the middle of the upper half and the later one in the middle of the
        // lower half. One step up and one step down must bring back the number from before.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, half / 2));
        EXPECT_EQ(edit->text().toInt(), before + 1) << spinId;
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, half + half / 2));
        EXPECT_EQ(edit->text().toInt(), before) << spinId;
    }
}

TEST(ConverterDialogTest, FullImageSliderSetsTheThreshold)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    // One flat grey makes the result all or nothing: the whole logo changes together when the
    // threshold passes that grey.
    QImage grey(72, 14, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    h.openThroughDialog(WindowHarness::writeFixture(grey));
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1008); // grey 128 gives 127: on at 128
    auto *slider = qobject_cast<QSlider *>(w.control(FullSlider));
    auto *value = qobject_cast<QTextEdit *>(w.control(FullValue));
    // A cell is on when its value lies below the threshold. The value 127 is not below 100, so all
    // 1008 cells go off, and at 200 they all come back.
    slider->setValue(100);
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);
    EXPECT_EQ(value->toPlainText(), QStringLiteral("100"));
    EXPECT_EQ(h.pixel(WindowHarness::square(7, 7)), kWhite);
    slider->setValue(200);
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1008);
    EXPECT_EQ(h.pixel(WindowHarness::square(7, 7)), kBlack);
}

TEST(ConverterDialogTest, ClipModeTakesTheGridFromTheClickedPoint)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(200, 100, 100)));
    // Both clip ids switch the same mode: this one turns it on, the main toolbar's turns it off
    // further down, and both buttons have to show the state each time.
    w.runCommand(DrawingClip);
    EXPECT_TRUE(w.toolbarAction(DrawingClip)->isChecked());
    EXPECT_TRUE(w.toolbarAction(MainClip)->isChecked());
    // The two sliders swap places: the threshold for the clipped part is live in clip mode, the
    // one for the full image outside it.
    EXPECT_TRUE(w.control(ClipSlider)->isEnabled());
    EXPECT_FALSE(w.control(FullSlider)->isEnabled());

    h.moveTo(QPoint(180, 80), false);
    EXPECT_EQ(w.cursorId(), 134);
    // The picture is 200 wide and black up to its middle. The two clicks are 100 pixels apart, one
    // over each half, and each clipped part lies wholly in one colour, so the count is either 1008
    // or 0.
    h.click(QPoint(180, 80)); // over the black half
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1008);
    EXPECT_FALSE(w.isSaved());
    h.click(QPoint(280, 80)); // over the white half
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0);
    EXPECT_EQ(h.pixel(WindowHarness::square(5, 5)), kWhite);

    w.runCommand(MainClip);
    EXPECT_FALSE(w.toolbarAction(DrawingClip)->isChecked());
    EXPECT_TRUE(w.control(FullSlider)->isEnabled());
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(7, 0)); // converted from the whole picture again
}

TEST(ConverterDialogTest, DroppedNamesAreMatchedCaseSensitivelyAnywhereInTheName)
{
    // The known endings are looked for anywhere in the name, so a.bmp.txt is taken. Case counts,
    // so photo.JPG is not, and picture.jpeg fails because it does not contain ".jpg".
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"a.bmp", true},     {"photo.JPG", false}, {"a.bmp.txt", true}, {"scan.tif", true},
                 {"x.gif", true},     {"icon.ico", true},   {"notes.txt", false}, {"picture.jpeg", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ConverterDialog::isAcceptedDropName(QString::fromLatin1(c.name)), c.accepted) << c.name;
    // 304 characters with a good ending are refused, so there is a limit on length as well.
    EXPECT_FALSE(ConverterDialog::isAcceptedDropName(QString(300, QLatin1Char('a')) + QStringLiteral(".bmp")));
}

TEST(ConverterDialogTest, DroppingAFileOpensItOnlyWhenItsNameIsAccepted)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    auto drop = [&w](const QString &path) {
        // The events keep a pointer to this object and do not copy it. It may live on the stack
        // because sendEvent returns after the event has been handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
    };
    const QImage image = WindowHarness::halfBlack(40, 20, 20);
    const QString ignored = WindowHarness::writeFixture(image, QStringLiteral("photo.BMP"));
    drop(ignored);
    // The content is a good picture, so the upper case ending alone is why it was ignored.
    EXPECT_TRUE(w.imagePath().isEmpty());
    const QString accepted = WindowHarness::writeFixture(image, QStringLiteral("photo.bmp"));
    drop(accepted);
    EXPECT_EQ(w.imagePath(), accepted);
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(7, 0));
    // The name passes the test for dropped files but the bytes are no picture, which separates a
    // refusal by name from a refusal by the decoder.
    const QString undecodable = writeBytes("not a picture", QStringLiteral("a.bmp.txt"));
    h.responder.setAnswers({2}); // the converted picture need not be saved first
    drop(undecodable);
    EXPECT_EQ(w.imagePath(), accepted); // the decoder refused it silently
    // The one call is the question about unsaved work; a report from the decoder would have made
    // it two.
    EXPECT_EQ(h.responder.calls().size(), 1);
}

TEST(ConverterDialogTest, StringDialogsShowTheCurrentGrid)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(0, 0));
    QString shown;
    // The cast is not checked, so this inspector may see CCodeStringDlg dialogs and no others. The
    // text is copied out here, while the dialog is still alive.
    h.dialogs.setInspector([&shown](QDialog &dialog) { shown = static_cast<CCodeStringDlg &>(dialog).shownText(); });
    w.runCommand(ToolsBinaryString);
    EXPECT_EQ(h.dialogs.titles().last(), QStringLiteral("Binary Bit String of Logo/Picture "));
    // 32 header characters plus 1008 cells. The 33rd character is cell (0, 0), which is why the
    // expected start ends in an extra 1.
    EXPECT_EQ(shown.size(), 1040);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("000000000100100000001110000000011")));
    w.runCommand(ToolsHexString);
    EXPECT_EQ(h.dialogs.titles().last(), QStringLiteral("Hexadecimal Code Of the Logo/Picture"));
    // Four bits make one digit, so 1040 / 4 = 260. The header is 00480e01, in which 48 is 72 and
    // 0e is 14, the size of the logo. The 8 after it is the first four cells, 1000.
    EXPECT_EQ(shown.size(), 260);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("00480e018")));
}

TEST(ConverterDialogTest, HelpOpensTheInstalledPageOrSaysItCannot)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    QApplication::setActiveWindow(&w);
    w.runCommand(HelpContents); // no installation registered
    ASSERT_EQ(h.responder.calls().size(), 1);
    const MsgBoxRequest failure = h.responder.calls().first().request;
    EXPECT_EQ(failure.title, QStringLiteral("Vantiro Error Manager"));
    EXPECT_EQ(failure.heading, QStringLiteral("Vantiro Help Loading Failure"));
    EXPECT_EQ(failure.message, QStringLiteral("Can not load Vantiro Help. Please contact your vendor for further support."));
    EXPECT_TRUE(h.urls.opened().isEmpty());

    const QString install = TestEnvironment::makeTempDir(QStringLiteral("install"));
    QDir(install).mkpath(QStringLiteral("Help"));
    QFile page(install + QStringLiteral("/Help/index.html"));
    page.open(QIODevice::WriteOnly);
    page.write("<html></html>");
    page.close();
    // This value is where the program looks for its installation; the page is then expected at
    // Help/index.html below that folder.
    RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Vantiro\\2.0\\Application"))
        .setString(QStringLiteral("Path"), install);
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(h.urls.opened().size(), 1);
    EXPECT_EQ(h.urls.opened().first(), QUrl::fromLocalFile(install + QStringLiteral("/Help/index.html")));
    // Still the one from before: a page that opens brings up no message.
    EXPECT_EQ(h.responder.calls().size(), 1);

    // The page exists but the opener reports failure, and the user has to be told in that case as
    // well.
    h.urls.setResult(false); // no viewer could be started
    w.runCommand(HelpContents);
    EXPECT_EQ(h.responder.calls().size(), 2);
}

TEST(ConverterDialogTest, AboutBoxAndSendButtonsGoThroughTheirSeams)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    w.runCommand(HelpAbout);
    EXPECT_EQ(h.dialogs.titles(), QList<QString>{QStringLiteral("About Vantiro")});

    QList<QDialog *> opened;
    // The inspector stands in for running the dialogs: it shows each one and notes its address, so
    // the order and the identity of the dialogs can be compared later.
    h.dialogs.setInspector([&](QDialog &dialog) {
        dialog.show();
        opened << &dialog;
    });
    w.runCommand(ImagePicture);
    h.click(WindowHarness::square(27, 71));
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(Send)), Qt::LeftButton);
    CSendImageDlg *imageDialog = h.sending()->dialogs().imageDialog();
    ASSERT_NE(imageDialog, nullptr);
    EXPECT_EQ(opened, QList<QDialog *>{imageDialog});
    EXPECT_EQ(imageDialog->windowTitle(), QStringLiteral("Send Picture Message"));
    EXPECT_EQ(imageDialog->kind(), ImageKind::Picture);
    // 32 header characters and 2016 cells. The cell clicked is the last one of a picture, so it
    // has to be the last character of what is handed over.
    ASSERT_EQ(imageDialog->image().size(), 2048);
    EXPECT_EQ(imageDialog->image().back(), QLatin1Char('1'));
    // Closed so that the next click on Send is a new opening.
    imageDialog->reject();

    // The same dialog serves every opening; the text dialog is the other one.
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(Send)), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(SendTextSms)), Qt::LeftButton);
    ASSERT_NE(h.sending()->dialogs().textDialog(), nullptr);
    // The same address appears twice, so Send brought back the existing dialog and did not build
    // another.
    EXPECT_EQ(opened, (QList<QDialog *>{imageDialog, imageDialog, h.sending()->dialogs().textDialog()}));
    EXPECT_EQ(h.sending()->dialogs().textDialog()->windowTitle(), QStringLiteral("Send Text SMS..."));
}

TEST(ConverterDialogTest, MovesAndInvertChangeTheCurrentGrid)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(5, 5));
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(MoveRight)), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(MoveDown)), Qt::LeftButton);
    // One step right and one step down take (5, 5) to (6, 6).
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(6, 6));
    EXPECT_EQ(h.pixel(WindowHarness::square(6, 6)), kBlack);
    EXPECT_EQ(w.history().undoCount(), 1); // moves take no snapshot
    w.runCommand(DrawingInvert);
    // All 1008 cells are turned over, so the single one that was on is now the single one that is
    // off. Unlike the moves, this takes a snapshot.
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1007);
    EXPECT_EQ(w.history().undoCount(), 2);
}

TEST(ConverterDialogTest, TheLogoKeptAsideComesBackUnlessTheProgramChangedItMeanwhile)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(3, 3));
    const PixelGrid drawn = w.grid(ImageKind::Logo);
    // Hiding puts the logo aside and showing brings it back; a round trip with nothing in between
    // must not change a cell.
    w.hide();
    w.show();
    EXPECT_EQ(w.grid(ImageKind::Logo), drawn);

    w.hide();
    h.responder.setAnswers({2});
    h.files.queue(writeBytes(QByteArray(32, '0') + QByteArray(1008, '1'), QStringLiteral("full.vtl")));
    // The load happens while the window is hidden, after the drawing was put aside. Showing the
    // window must then keep the file's cells and not bring the older copy back over them.
    w.runCommand(LoadFile);
    w.show();
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 1008);
    // This cell was off in the drawing, so black here shows that the canvas follows the loaded
    // file too.
    EXPECT_EQ(h.pixel(WindowHarness::square(3, 4)), kBlack);
}

TEST(ConverterDialogTest, APictureThatVanishesAfterOpeningIsReportedOnce)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    const QString path = WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40));
    h.openThroughDialog(path);
    ASSERT_TRUE(QFile::remove(path));
    w.runCommand(ImagePicture); // each of these reads the file again
    w.runCommand(ImageLogo);
    w.runCommand(MainClip);
    w.runCommand(MainClip);
    // Four commands met the missing file and one message came. Reporting each time would put a box
    // in the way of every switch of kind or mode.
    ASSERT_EQ(h.responder.calls().size(), 1);
    EXPECT_EQ(h.responder.calls().first().request.heading, QStringLiteral("Read Image Error"));
    EXPECT_TRUE(w.isVisible());
}

TEST(ConverterDialogTest, ClosingAnImageWithNothingDrawnNeedsNoPrompt)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    QImage white(60, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    h.openThroughDialog(WindowHarness::writeFixture(white));
    ASSERT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 0); // white stays off even at the highest automatic threshold
    // A picture is open but no cell is on, so nothing would be lost. Whether to ask depends on the
    // grid, not on the open picture.
    w.runCommand(FileClose);
    EXPECT_TRUE(h.responder.calls().isEmpty());
    EXPECT_TRUE(w.imagePath().isEmpty());
}

TEST(ConverterDialogTest, AToolbarButtonThePointerLeftDuringADialogIsNotLeftHovered)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    // The buttons have no names to search by. The command id is kept in the action's data, and the
    // toolbar knows which widget stands for the action.
    QToolButton *open = nullptr;
    for (QToolBar *toolbar : w.findChildren<QToolBar *>())
        for (QAction *action : toolbar->actions())
            if (action->data().toInt() == MainOpen)
                open = qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
    ASSERT_NE(open, nullptr);
    QTest::mouseMove(open, open->rect().center());
    // The hover has to be there first, or its absence at the end would prove nothing.
    ASSERT_TRUE(open->underMouse());

    // The Open dialog takes the window; the pointer moves to the canvas meanwhile.
    QApplication::setActiveWindow(nullptr);
    // The pointer moves while the window is inactive, as it can behind a dialog; the button has to
    // drop its hover by the time the window is active again.
    QCursor::setPos(w.mapToGlobal(WindowHarness::square(5, 5)));
    QApplication::setActiveWindow(&w);
    EXPECT_FALSE(open->underMouse());
}

// The formats of other phone tools beside our own: offered after it, loaded into the kind
// the file holds, and written by the extension chosen; an operator logo file's network goes
// with the logo to the send dialog.
TEST(ConverterDialogTest, LogoFilesOfOtherToolsAreLoadedSavedAndSentWithTheirNetwork)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    PixelGrid logo(ImageKind::Logo);
    // Two cells near opposite corners, so a decoder that shifts or mirrors the logo would not find
    // the second one where it belongs.
    logo.set(0, 0, PixelGrid::On);
    logo.set(13, 70, PixelGrid::On);
    const Result<QByteArray> nol = LogoFileFormats::encode(LogoFileFormats::Format::OperatorLogo, logo,
                                                           NetworkCode{QStringLiteral("234"), QStringLiteral("15")});
    ASSERT_TRUE(nol) << nol.message().toStdString();
    // The window starts in picture kind, so the load has to switch it back to logo by itself.
    w.runCommand(ImagePicture);
    h.files.queue(writeBytes(nol.value(), QStringLiteral("op.nol")));
    w.runCommand(LoadFile);
    const QString filter = h.files.calls().last().filter;
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Vantiro Picture Message Files (*.vtp)|*.vtp|"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("*.png"))) << filter.toStdString();
    EXPECT_FALSE(filter.contains(QStringLiteral("*.nol"))) << filter.toStdString(); // it holds only logos
    EXPECT_EQ(w.currentKind(), ImageKind::Logo);
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(13, 70));
    EXPECT_EQ(WindowHarness::countOn(w.grid(ImageKind::Logo)), 2);
    EXPECT_TRUE(w.isSaved());

    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(Send)), Qt::LeftButton);
    ASSERT_NE(h.sending()->dialogs().imageDialog(), nullptr);
    // The network code is not part of the grid. It has to travel beside the logo, from the file
    // through the window to the dialog.
    EXPECT_EQ(h.sending()->dialogs().imageDialog()->network(), (NetworkCode{QStringLiteral("234"), QStringLiteral("15")}));

    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("peer"));
    // The extension picks the format. The copy is read back through the format code and not the
    // window, so the check does not lean on the window's own loading.
    h.files.queue(dir + QStringLiteral("/copy.otb"));
    w.runCommand(SaveFile);
    EXPECT_TRUE(h.files.calls().last().filter.contains(QStringLiteral("*.nol")));
    const FormatResult read = LogoFileFormats::readFile(dir + QStringLiteral("/copy.otb"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_TRUE(read.value().grid.isOn(0, 0));
    EXPECT_EQ(WindowHarness::countOn(read.value().grid), 2);

    // A plain logo file carries no network. After loading it the dialog must have none, or the new
    // logo would go out with the code of the one before.
    h.files.queue(writeBytes(QByteArray(32, '0') + QByteArray(1008, '0'), QStringLiteral("plain.vtl")));
    w.runCommand(LoadFile);
    QTest::mouseClick(qobject_cast<QPushButton *>(w.control(Send)), Qt::LeftButton);
    EXPECT_FALSE(h.sending()->dialogs().imageDialog()->network());
}

TEST(ConverterDialogTest, AnUnreadableFileOfAnotherToolIsReportedAndChangesNothing)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    h.click(WindowHarness::square(0, 0));
    h.responder.setAnswers({2});
    // These four bytes are the header of a 72 by 14 logo and nothing more, so the file ends where
    // its pixels should begin.
    h.files.queue(writeBytes(QByteArray::fromHex("00480e01"), QStringLiteral("cut.otb")));
    w.runCommand(LoadFile);
    // The question about the unsaved cell, then the report. Saying No gives permission to replace
    // the drawing, yet it stays, because there was nothing valid to replace it with.
    ASSERT_EQ(h.responder.calls().size(), 2);
    EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(0, 0));
    EXPECT_FALSE(w.isSaved());
}

TEST(ConverterDialogTest, OpenImageLoadAndADropAskBeforeReplacingUnsavedWork)
{
    const QString picture = WindowHarness::writeFixture(WindowHarness::halfBlack(40, 20, 20), QStringLiteral("new.bmp"));
    const QString blank = writeBytes(QByteArray(32, '0') + QByteArray(1008, '0'), QStringLiteral("blank.vtl"));
    // replace runs one way of bringing in new content, and replaced tells whether it took effect.
    // Both are used twice in each case, first with the save cancelled and then with No.
    const struct {
        const char *name;
        std::function<void(WindowHarness &)> replace;
        std::function<bool(ConverterDialog &)> replaced;
    } cases[] = {
        {"Open Image", [&](WindowHarness &h) { h.openThroughDialog(picture); },
         [&](ConverterDialog &w) { return w.imagePath() == picture; }},
        {"Load Logo",
         [&](WindowHarness &h) {
             h.files.queue(blank);
             h.window().runCommand(LoadFile);
         },
         [](ConverterDialog &w) { return !w.grid(ImageKind::Logo).isOn(1, 60); }},
        {"a dropped picture",
         [&](WindowHarness &h) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(picture)});
             QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&h.window(), &enter);
             QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&h.window(), &drop);
         },
         [&](ConverterDialog &w) { return w.imagePath() == picture; }},
    };
    for (const auto &c : cases) {
        WindowHarness h;
        ConverterDialog &w = h.window();
        // Column 60 lies in the white half of the new picture and is off in the blank logo, so
        // this cell tells the old drawing from either replacement.
        h.click(WindowHarness::square(1, 60));
        h.files.queue(QString()); // Yes, then the save dialog is cancelled: nothing is replaced
        h.responder.setAnswers({1, 2});
        c.replace(h);
        ASSERT_EQ(h.responder.calls().size(), 1) << c.name;
        EXPECT_EQ(h.responder.calls().first().request.heading, QStringLiteral("Save Changes...")) << c.name;
        // The save dialog is the last one seen, so the question comes before any dialog for the
        // new file, and the cancel ends the matter there.
        EXPECT_TRUE(h.files.calls().last().save) << c.name << ": no file was asked for after the cancel";
        EXPECT_FALSE(c.replaced(w)) << c.name;
        EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(1, 60)) << c.name;

        c.replace(h); // No: the drawing is given up
        // The second try asks again: the cancelled save did not mark the drawing as saved.
        EXPECT_EQ(h.responder.calls().size(), 2) << c.name;
        EXPECT_TRUE(c.replaced(w)) << c.name;
    }
}

TEST(ConverterDialogTest, AFileHandedOverOpensAPhotoAsOpenImageDoesAndALogoFileAsALogo)
{
    // Exactly the size of a logo, with one black pixel at the corner, so the file can be told from
    // a photo by its size and from an empty logo by cell (0, 0).
    QImage small(72, 14, QImage::Format_RGB32);
    small.fill(Qt::white);
    small.setPixel(0, 0, qRgb(0, 0, 0));
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("handed"));
    const auto write = [&folder](const QImage &image, const char *name, const char *format) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        image.save(path, format);
        return path;
    };
    const QImage photo = WindowHarness::halfBlack(300, 200, 150);
    // Size, not extension, decides for a PNG: 300 by 200 is opened as a picture, 72 by 14 is read
    // as a logo. Upper case names are accepted here, unlike names that are dropped.
    const struct {
        QString path;
        bool asPicture;
    } cases[] = {
        {write(photo, "photo.jpg", "JPG"), true},
        {write(photo, "PHOTO.JPEG", "JPG"), true},
        {write(photo, "big.png", "PNG"), true},
        {write(small, "logo.png", "PNG"), false}, // a picture's size or less: another tool's logo file
        {writeBytes(QByteArray(32, '0') + '1' + QByteArray(1007, '0'), QStringLiteral("own.vtl")), false},
    };
    for (const auto &c : cases) {
        WindowHarness h;
        ConverterDialog &w = h.window();
        w.openFile(c.path);
        EXPECT_TRUE(h.responder.calls().isEmpty()) << c.path.toStdString();
        // A logo file goes straight into the grid, so there is no open picture and the path stays
        // empty.
        EXPECT_EQ(w.imagePath(), c.asPicture ? c.path : QString()) << c.path.toStdString();
        // A photo is black on its left half, so row 7 is on at column 0. The logo files have just
        // their first cell on, so row 0 is read for them.
        EXPECT_TRUE(w.grid(ImageKind::Logo).isOn(c.asPicture ? 7 : 0, 0)) << c.path.toStdString();
    }
    WindowHarness h;
    h.window().openFile(writeBytes("notes", QStringLiteral("notes.txt")));
    EXPECT_EQ(h.responder.calls().size(), 1); // neither a picture nor a logo file: said so
}

TEST(ConverterDialogTest, OpenImageOffersEveryPictureTheReaderDecodesInAnyCase)
{
    WindowHarness h;
    h.window().runCommand(OpenImage);
    const QString filter = h.files.calls().last().filter;
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Image files|*.bmp;*.jpg;*.gif;*.ico;"))) << filter.toStdString();

    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("offered"));
    const QStringList pictures{QStringLiteral("a.JPEG"), QStringLiteral("b.jpeg"), QStringLiteral("c.png"),
                               QStringLiteral("d.Jpg"),  QStringLiteral("e.BMP"),  QStringLiteral("f.gif"),
                               QStringLiteral("g.ico"),  QStringLiteral("h.Tif")};
    // Empty files are enough, since the dialog filters by name. The text file is there to be left
    // out.
    for (const QString &name : pictures + QStringList{QStringLiteral("notes.txt")})
        QFile(folder + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
    // A real file dialog applies the converted filter, so the test covers how Qt matches the
    // patterns, case included, and not just their spelling.
    QFileDialog dialog(nullptr, QString(), folder, QtFileDialogs::toQtFilter(filter));
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    QStringList shown;
    // The dialog fills its list in the background, so the names are gathered anew on each poll
    // until they match.
    const auto listed = [&] {
        shown.clear();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            // A name shown greyed out cannot be picked, so it does not count as offered.
            if (index.flags() & Qt::ItemIsEnabled)
                shown << index.data().toString();
        }
        shown.sort();
        // The lists must be equal, so notes.txt turning up fails just as a missing picture does.
        // The expected names are already in sorted order.
        return shown == pictures;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed)) << shown.join(QLatin1Char(' ')).toStdString();
}

// The outbox runner, which sends what was kept for later, starts only once the first frame
// is out, and it is the runner's thread that opens the outbox. The sending it comes with is
// not had before.
TEST(ConverterDialogTest, TheOutboxRunnerStartsAfterTheFirstFrame)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window is on screen and sending does not exist yet, so its cost is not part of the
    // start.
    EXPECT_EQ(h.sending(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Outbox::defaultPath()));

    // sending() is null until the runner is due, so it is tested before it is used. The wait is
    // ten times the delay, to leave room on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.sending() && h.sending()->outboxRunner(); }, 10 * ConverterDialog::kRunnerDelayMs));
    // The outbox file is made on the runner's thread, some time after the runner exists, so this
    // is polled separately.
    EXPECT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(Outbox::defaultPath()); }, 30000));
    EXPECT_TRUE(h.sending()->outboxRunner()->isRunning());
}

// The program decodes the pictures the window names on a thread while the application
// starts; the first frame then decodes none of its own.
TEST(ConverterDialogTest, TheFirstFrameDrawsOnlyPicturesDecodedAhead)
{
    const ConverterDialog::Pictures shown = ConverterDialog::pictures();
    // wait() returns when the pictures have been decoded, so the count taken next includes all of
    // them.
    PictureLoader(shown.bitmaps, shown.icons).wait();
    const int decoded = Artwork::decodedCount();
    WindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    QCoreApplication::processEvents();
    // The count belongs to the whole process and other tests may have added to it, so it is
    // compared with its earlier value and not with a fixed number.
    EXPECT_EQ(Artwork::decodedCount(), decoded);
}

TEST(ConverterDialogTest, ToolsOutboxShowsTheOutboxWindowAndOnlyThenOpensTheOutbox)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    EXPECT_EQ(h.sending(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Outbox::defaultPath())) << "the window's start reads no outbox";

    // The menu item does not wait for the delayed start: sending is there as soon as the trigger
    // returns, which is why it is used at once below.
    w.menuAction(ToolsOutbox)->trigger();
    OutboxWindow *outbox = h.sending()->outboxWindow();
    ASSERT_NE(outbox, nullptr);
    EXPECT_TRUE(outbox->isVisible());
    EXPECT_TRUE(outbox->isOpen()) << outbox->statusText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Outbox::defaultPath()));

    // Closed and asked for again, it is the same window.
    outbox->close();
    // Closing just hides the outbox window, so asking again has to show the same object and not a
    // second one.
    w.runCommand(ToolsOutbox);
    EXPECT_EQ(h.sending()->outboxWindow(), outbox);
    EXPECT_TRUE(outbox->isVisible());
}
