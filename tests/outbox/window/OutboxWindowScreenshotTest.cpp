// Writes a picture of the Outbox window into the build tree, for a person to look at:
// screenshots/outbox_window.png, with a delivered, a failed, an unknown and a queued row.

#include "outbox/window/OutboxWindow.h"
#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"
#include "tests/outbox/window/SampleOutbox.h"

#include <QDir>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

QString screenshotPath(const char *name)
{
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

TEST(OutboxWindowScreenshotTest, ShowsEachRowsStateInItsOwnColour)
{
    ProgramStyle::apply();
    DialogColours::apply();
    SampleOutbox sample;
    OutboxWindow window(sample.path);
    window.show();
    window.selectRow(-1);
    QTableView *table = window.table();
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(screenshotPath("outbox_window.png")));

    // The state cells: the three states that need the user's eye each have a tint of their
    // own (green, red, amber), a queued one none; each text fits its cell whole.
    const QRgb base = table->palette().color(QPalette::Base).rgb();
    const QList<PartState> states = SampleOutbox::shownStates();
    QList<QRgb> tints;
    for (int row = 0; row < states.size(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = window.model().index(row, OutboxTableModel::StateColumn);
        const QRect rect = table->visualRect(index);
        const QPoint inside = table->viewport()->mapTo(&window, QPoint(rect.right() - 3, rect.center().y()));
        const QRgb shown = shot.pixel(inside);
        tints.append(shown);
        const int textWidth = table->fontMetrics().horizontalAdvance(index.data().toString());
        EXPECT_LT(textWidth + 8, rect.width()) << index.data().toString().toStdString();
        if (states[row] == PartState::Queued)
            EXPECT_EQ(shown, base);
        else
            EXPECT_NE(shown, base);
    }
    EXPECT_GT(qGreen(tints[0]), qRed(tints[0]));  // delivered: green
    EXPECT_GT(qRed(tints[1]), qGreen(tints[1]));  // failed: red
    EXPECT_GT(qRed(tints[2]), qBlue(tints[2]));   // unknown: amber
    EXPECT_GT(qGreen(tints[2]), qGreen(tints[1]));

    // The window itself is on the programs' teal.
    EXPECT_EQ(shot.pixel(3, shot.height() - 3), window.palette().color(QPalette::Window).rgb());
    EXPECT_EQ(table->horizontalHeader()->count(), OutboxTableModel::ColumnCount);
}
