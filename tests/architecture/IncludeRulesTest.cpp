/*
 * Tests the include checker on the real source tree, which must give no fault, and on throwaway
 * trees with one planted file, where the outcome is known. The planted cases go through
 * expectPlanted(), which builds its own small Qt Widgets folder, so they do not depend on the
 * installed Qt. The table comes either from the fixture text or from ARCHITECTURE.md, and one test
 * looks at the parsed table alone.
 */
#include "tests/architecture/IncludeRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty string, which parses to a table without parts.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QFile does not create folders, so the path up to the last slash is made first. A failed ASSERT
// leaves only this function; the caller runs on.
void writeText(const QString &path, const QString &text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A small tree's table: `low` at the bottom, its subfolder `low/deep` a part of its own.
const char kFixtureTable[] = R"(| Part | What it is | May use | Widgets |
|---|---|---|---|
| `low` | the bottom | — | no |
| `low/deep` | below low's folder, above it | `low` | no |
| `high` | the top | `low` | yes |
| `tests` | the tests | anything | yes |
)";

// Checks one planted file of a fresh tree against table: no fault when fault is empty,
// otherwise exactly one, ending in fault.
void expectPlanted(const LayerTable &table, const QString &file, const QString &line, const QString &fault)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Empty files are enough, as only their presence is looked up. They lie below the checked
    // root, but having no suffix they are not taken for source files.
    writeText(root.filePath(QStringLiteral("qt/QtWidgets/QWidget")), QString());
    writeText(root.filePath(QStringLiteral("qt/QtWidgets/QDialog")), QString());
    // The cache file is what marks build/ as a build folder. Without it the planted file would be
    // read and reported as outside the table.
    if (file.startsWith(QLatin1String("build/")))
        writeText(root.filePath(QStringLiteral("build/CMakeCache.txt")), QString());
    writeText(root.filePath(file), QStringLiteral("// a planted file\n%1\n").arg(line));
    const QStringList faults = IncludeRules(table, root.filePath(QStringLiteral("qt/QtWidgets"))).check(root.path());
    if (fault.isEmpty()) {
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
        return;
    }
    ASSERT_EQ(faults.size(), 1) << qPrintable(faults.join(QLatin1Char('\n')));
    // Comparing only the end lets a case leave out the path and line number.
    EXPECT_TRUE(faults.first().endsWith(fault)) << qPrintable(faults.first());
}

} // namespace

TEST(IncludeRulesTest, TheTreeKeepsToTheLayerTable)
{
    const LayerTable table = LayerTable::fromMarkdown(readText(QStringLiteral(VANTIRO_SOURCE_DIR "/ARCHITECTURE.md")));
    // With an empty table every source file would be reported as outside it, so the test stops
    // here with the real reason.
    ASSERT_FALSE(table.isEmpty()) << "ARCHITECTURE.md holds no table of parts";
    const QStringList faults = IncludeRules(table, QStringLiteral(VANTIRO_QT_WIDGETS_INCLUDE_DIR)).check(QStringLiteral(VANTIRO_SOURCE_DIR));
    EXPECT_TRUE(faults.isEmpty()) << "Includes the layer table in ARCHITECTURE.md does not allow:\n"
                                  << qPrintable(faults.join(QLatin1Char('\n')));
}

TEST(IncludeRulesTest, EachPlantedIncludeIsJudgedByItsPartsRow)
{
    // The subfolder cases show that nesting grants nothing: `low/deep/C.h` belongs to `low/deep`,
    // the deepest match, and the row of `low` lists no other part, so `low` is refused its own
    // subfolder, while `low/deep` may use `low` because its row says so.
    const struct {
        const char *file;
        const char *line;
        const char *fault; // empty when the include is allowed
    } cases[] = {
        {"high/A.cpp", "#include \"low/B.h\"", ""},
        {"low/B.cpp", "#include \"low/B.h\"", ""},
        {"low/B.cpp", "#include \"high/A.h\"", "low/B.cpp:2: \"high/A.h\": low may not use high"},
        {"low/deep/C.cpp", "#include \"low/B.h\"", ""},
        {"low/B.cpp", "  #  include \"low/deep/C.h\"", "low/B.cpp:2: \"low/deep/C.h\": low may not use low/deep"},
        {"high/A.h", "#include \"elsewhere/X.h\"", "high/A.h:2: \"elsewhere/X.h\" names no part of the layer table"},
        {"odd/X.cpp", "#include \"low/B.h\"", "odd/X.cpp: the folder is no part of the layer table"},
        {"low/B.cpp", "#include <QWidget>", "low/B.cpp:2: low has no widgets but includes <QWidget>"},
        {"low/B.cpp", "#include <QtWidgets/QDialog>", "low has no widgets but includes <QtWidgets/QDialog>"},
        {"low/B.cpp", "#include <QString>", ""},
        {"high/A.cpp", "#include <QWidget>", ""},
        {"tests/T.cpp", "#include \"high/A.h\"", ""},
        {"build/X.cpp", "#include \"high/A.h\"", ""}, // a build folder is not read
    };
    const LayerTable table = LayerTable::fromMarkdown(QString::fromLatin1(kFixtureTable));
    for (const auto &c : cases) {
        // The faults are asserted inside the helper, so the trace is what names the case in a
        // failure.
        SCOPED_TRACE(c.file + std::string(" ") + c.line);
        expectPlanted(table, QString::fromLatin1(c.file), QString::fromLatin1(c.line), QString::fromLatin1(c.fault));
    }
}

TEST(IncludeRulesTest, RowsOfOtherTablesAreNoParts)
{
    // The Picorra row has its backquoted path in the last cell, not the first, so it must not
    // become a part.
    const LayerTable table = LayerTable::fromMarkdown(QStringLiteral("| Program | What it is | Installed as |\n"
                                                                     "|---|---|---|\n"
                                                                     "| Picorra | the editor | `bin/picorra` |\n")
                                                      + QString::fromLatin1(kFixtureTable));
    EXPECT_EQ(table.partOf(QStringLiteral("bin/picorra/x.h")), nullptr);
    // A null part would be dereferenced in the next check, so this one has to stop the test.
    ASSERT_NE(table.partOf(QStringLiteral("low/deep/y/z.h")), nullptr);
    EXPECT_EQ(table.partOf(QStringLiteral("low/deep/y/z.h"))->folder, QStringLiteral("low/deep"));
    EXPECT_EQ(table.partOf(QStringLiteral("lower/z.h")), nullptr) << "a folder name's prefix is another folder";
    EXPECT_TRUE(table.partOf(QStringLiteral("tests/a.cpp"))->usesAnything);
}

// The gateway part sits below every front end and runs without a display: the real table
// refuses it a window part and a Qt Widgets header.
TEST(IncludeRulesTest, TheGatewayPartReachesNoWidgetPart)
{
    const LayerTable table = LayerTable::fromMarkdown(readText(QStringLiteral(VANTIRO_SOURCE_DIR "/ARCHITECTURE.md")));
    const struct {
        const char *line;
        const char *fault; // empty when the include is allowed
    } cases[] = {
        {"#include \"shared/ConfigNames.h\"", ""},
        {"#include \"platform/objects/DispatchObject.h\"", ""},
        {"#include \"shared/msgbox/MsgBoxDlg.h\"", "gateway/G.cpp:2: \"shared/msgbox/MsgBoxDlg.h\": gateway may not use shared/msgbox"},
        {"#include \"messaging/job/SendMsgsThread.h\"", "gateway may not use messaging/job"},
        {"#include \"widgets/PictureButton.h\"", "gateway may not use widgets"},
        {"#include \"wizard/AccountSettingsDlg.h\"", "gateway may not use wizard"},
        {"#include <QWidget>", "gateway/G.cpp:2: gateway has no widgets but includes <QWidget>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Only the table is real here. The included headers do not exist in the planted tree, and
        // need not, since the check goes by their names and does not open them.
        expectPlanted(table, QStringLiteral("gateway/G.cpp"), QString::fromLatin1(c.line), QString::fromLatin1(c.fault));
    }
}
