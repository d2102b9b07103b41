/*
 * Checks how QtFileDialogs remembers a starting folder for each file filter, keeps it in the
 * user's settings and turns pipe-separated filters into Qt's form. No dialog waits for a person:
 * PickingRunner's inspector receives the QFileDialog, notes its folder, then accepts or rejects
 * it. A test reads startedIn after a call to learn where that dialog opened. The settings outlive
 * the QtFileDialogs objects, so a second object can play the next session.
 */
#include "editor/window/QtFileDialogs.h"

#include "tests/support/FileModeProbe.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString kLogos = QStringLiteral("Vantiro Logo files (*.vtl)|*.vtl||");
const QString kPictures = QStringLiteral("Vantiro Picture files (*.vtp)|*.vtp||");

QString makeFile(const QString &folderName, const QString &name)
{
    const QString folder = TestEnvironment::makeTempDir(folderName);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// A runner whose user notes the folder the dialog starts in, then picks path (or cancels
// when path is empty).
struct PickingRunner {
    RecordingDialogRunner runner;
    QString startedIn;
    QString pick;

    PickingRunner()
    {
        runner.setResultFromDialog(true);
        // The lambda captures this, so a PickingRunner must stay where it was constructed.
        runner.setInspector([this](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            startedIn = files.directory().absolutePath();
            if (pick.isEmpty()) {
                static_cast<QDialog &>(files).reject();
                return;
            }
            files.selectFile(pick);
            // QFileDialog makes accept() protected, so the call goes through QDialog, where it is
            // public; being virtual, it still runs QFileDialog's own version.
            static_cast<QDialog &>(files).accept();
        });
    }
};

} // namespace

TEST(QtFileDialogsTest, EachKindOfFileStartsInTheFolderLastChosenForIt)
{
    const QString logo = makeFile(QStringLiteral("logos"), QStringLiteral("mine.vtl"));
    PickingRunner user;
    QtFileDialogs dialogs(user.runner);
    user.pick = logo;
    // Canonical paths are compared, so a symbolic link within the temporary path does not make the
    // same file look different.
    ASSERT_EQ(QFileInfo(dialogs.openFileName(nullptr, kLogos)).canonicalFilePath(), QFileInfo(logo).canonicalFilePath());

    // An empty pick cancels the dialog, but startedIn is noted before that, so the folder can
    // still be checked. Saving must start where opening a logo ended.
    user.pick.clear();
    dialogs.saveFileName(nullptr, kLogos);
    EXPECT_EQ(QDir(user.startedIn).canonicalPath(), QFileInfo(logo).canonicalPath());
    dialogs.openFileName(nullptr, kPictures);
    EXPECT_NE(QDir(user.startedIn).canonicalPath(), QFileInfo(logo).canonicalPath());
}

TEST(QtFileDialogsTest, TheFolderIsKeptForTheNextSessionAndACancelLeavesIt)
{
    const QString picture = makeFile(QStringLiteral("pictures"), QStringLiteral("mine.vtp"));
    {
        PickingRunner user;
        QtFileDialogs dialogs(user.runner);
        user.pick = picture;
        dialogs.openFileName(nullptr, kPictures);
    }
    PickingRunner user;
    QtFileDialogs nextSession(user.runner);
    // Nothing is picked here, so this call is the cancel: it returns an empty name, and the first
    // session's folder must still be remembered afterwards.
    EXPECT_TRUE(nextSession.openFileName(nullptr, kPictures).isEmpty());
    EXPECT_EQ(QDir(user.startedIn).canonicalPath(), QFileInfo(picture).canonicalPath());
    EXPECT_EQ(QDir(QtFileDialogs::lastFolder(kPictures)).canonicalPath(), QFileInfo(picture).canonicalPath());
}

// The remembered folders are settings of the user's own: private whatever the umask.
TEST(QtFileDialogsTest, TheSettingsFileIsPrivateWhateverTheUmask)
{
    const QString logo = makeFile(QStringLiteral("logos"), QStringLiteral("mine.vtl"));
    const QString file = QSettings().fileName();
    // Without the old folder, the call below has to create both the folder and the file, so the
    // modes measured are those of new ones.
    QDir(QFileInfo(file).path()).removeRecursively();
    PickingRunner user;
    QtFileDialogs dialogs(user.runner);
    user.pick = logo;
    {
        // A umask of 0 masks no permission bits, so 0700 and 0600 must come from the code that
        // creates them.
        const FileModeProbe::Umask open(0);
        dialogs.openFileName(nullptr, kLogos);
    }
    EXPECT_EQ(FileModeProbe::of(QFileInfo(file).path()), 0700u) << file.toStdString();
    EXPECT_EQ(FileModeProbe::of(file), 0600u);
}

TEST(QtFileDialogsTest, FiltersBecomeQtFilters)
{
    // Semicolons between patterns become spaces, brackets already in a name are not doubled, and
    // spaces around the bar are dropped. Two pairs, as in A|*.a|B|*.b||, become two entries joined
    // by ;;.
    const struct {
        const char *system;
        const char *qt;
    } cases[] = {
        {"Image files|*.bmp;*.jpg;*.gif;*.ico||", "Image files (*.bmp *.jpg *.gif *.ico)"},
        {"Vantiro Logo files (*.vtl) | *.vtl||", "Vantiro Logo files (*.vtl)"},
        {"Vantiro Picture Message Files (*.vtp)|*.vtp||", "Vantiro Picture Message Files (*.vtp)"},
        {"A|*.a|B|*.b||", "A (*.a);;B (*.b)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtFileDialogs::toQtFilter(QString::fromLatin1(c.system)), QString::fromLatin1(c.qt)) << c.system;
}
