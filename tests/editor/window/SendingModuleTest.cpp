// The window's sending comes from the sending module: the program links none of the
// libraries only sending uses, the module works as the window asks it to, a module another
// user could have planted is refused, and a window without its sending says so.

#include "editor/window/CommandIds.h"
#include "editor/window/ConverterDialog.h"
#include "editor/window/SendingModule.h"
#include "editor/window/WindowSending.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/RefusalLog.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kModule = QStringLiteral("libpicorra_sending.so");

// An installation holding only the module, in lib/.
QString installationWithModule()
{
    // Working on a copy lets a test loosen permissions without touching the built module.
    const QString root = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    EXPECT_TRUE(QDir().mkpath(root + QStringLiteral("/lib")));
    EXPECT_TRUE(QFile::copy(QStringLiteral(PICORRA_SENDING_MODULE), root + QStringLiteral("/lib/") + kModule));
    return root;
}

// Adds to the permissions already there, so a case differs from a usable installation only by the
// bit it names. A failed ASSERT_TRUE leaves just this helper; the calling test carries on with the
// failure recorded.
void addMode(const QString &path, QFile::Permissions permissions)
{
    ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | permissions)) << path.toStdString();
}

TEST(SendingModuleTest, TheProgramLoadsNoneOfTheLibrariesOnlySendingUses)
{
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable set, the glibc loader lists the shared libraries the program needs,
    // including indirect ones, and exits without running main(), as ldd does. Libraries opened
    // later at run time do not appear.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(PICORRA_PROGRAM), {});
    ASSERT_TRUE(loader.waitForFinished(30000));
    const QString loaded = QString::fromLocal8Bit(loader.readAllStandardOutput());
    // Finding Qt Widgets proves that a listing was produced; with empty output the checks for
    // absent libraries would pass and show nothing.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so"))) << loaded.toStdString();
    for (const char *library : {"libQt6Sql.", "libsqlite3.", "libQt6Xml.", "libsodium.", "libQt6Network."})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library << "\n" << loaded.toStdString();
}

TEST(SendingModuleTest, TheModuleMakesTheSendingOfTheWindowThroughItsSeams)
{
    const QString root = installationWithModule();
    RecordingDialogRunner dialogs;
    QList<QString> shown; // each dialog names itself once shown
    dialogs.setInspector([&](QDialog &dialog) {
        dialog.show();
        shown << dialog.windowTitle();
        dialog.reject();
    });
    // Declared before sending, so it is destroyed after it: the sending is handed a pointer to
    // this window.
    QDialog window;
    std::unique_ptr<WindowSending> sending = SendingModule::load(root, &window, SendDialogs::Seams{&dialogs});
    ASSERT_NE(sending, nullptr);
    sending->sendText();
    // One character for each cell of a logo: 72 columns by 14 rows make 1008.
    sending->sendImage(QString(1008, QLatin1Char('0')), ImageKind::Logo, std::nullopt);
    EXPECT_EQ(shown, (QList<QString>{QStringLiteral("Send Text SMS..."), QStringLiteral("Send Operator Logo")}));
    EXPECT_TRUE(sending->waitForJobs());
}

TEST(SendingModuleTest, AModuleOthersCouldHavePlantedIsRefused)
{
    // Each case widens one place on the path to the module. The folders count as much as the file,
    // because write access to a folder is enough to replace what is in it.
    const std::vector<std::pair<const char *, std::function<void(const QString &root)>>> cases = {
        {"its folder writable by others", [](const QString &root) { addMode(root + QStringLiteral("/lib"), QFile::WriteOther); }},
        {"the module writable by its group",
         [](const QString &root) { addMode(root + QStringLiteral("/lib/") + kModule, QFile::WriteGroup); }},
        {"the installation writable by others", [](const QString &root) { addMode(root, QFile::WriteOther); }},
    };
    RefusalLog log;
    for (const auto &[what, plant] : cases) {
        // A new installation for each case keeps the loosened modes from adding up, so a refusal
        // can be put down to that case alone.
        const QString root = installationWithModule();
        plant(root);
        // Cleared after planting, so the single message expected below comes from this load.
        log.clear();
        RecordingDialogRunner dialogs;
        QDialog window;
        EXPECT_EQ(SendingModule::load(root, &window, SendDialogs::Seams{&dialogs}), nullptr) << what;
        ASSERT_EQ(log.messages().size(), 1) << what;
        EXPECT_TRUE(log.messages().first().contains(kModule + QStringLiteral(" is not used: "))) << log.messages().first().toStdString();
    }
}

TEST(SendingModuleTest, WithoutItsSendingTheWindowSaysSoAtEachSendingCommand)
{
    ScriptedFileDialogs files;
    RecordingUrlOpener urls;
    RecordingDialogRunner dialogs;
    RecordingResponder responder;
    // Has the signature of the window's sending factory but returns a null pointer, which is how
    // the window meets a sending that could not be made.
    const auto none = [](QWidget *, const SendDialogs::Seams &) { return std::unique_ptr<WindowSending>(); };
    // The seams are plain pointers to the objects above, which therefore have to be declared first
    // and outlive the window.
    ConverterDialog window(ConverterDialog::Seams{&files, &urls, &dialogs, nullptr, nullptr, none});
    for (int id : {CommandId::Send, CommandId::SendTextSms, CommandId::ToolsOutbox})
        window.runCommand(id);
    // Three commands give three boxes: the failure is reported each time, not just at the first
    // attempt.
    ASSERT_EQ(responder.calls().size(), 3);
    for (const RecordingResponder::Call &call : responder.calls())
        EXPECT_EQ(call.request.heading, QStringLiteral("Vantiro Sending Failure"));
    EXPECT_TRUE(dialogs.titles().isEmpty());
    EXPECT_EQ(window.sending(), nullptr);
}

} // namespace
