// The whole product on an installed tree: a photo becomes a logo and a picture message in
// the real main window, the wizard stores the gateway account, the send dialog starts the
// installed wizard and sends a text through the send job, the main window's Send sends the
// picture message through its own send job, and the installed command line program sends
// a logo, a picture message and a text, all through the installed plug-in and component to
// the sandbox gateway program on loopback. The sandbox's console shows each message as a
// handset would; the log records every step; the password is never in the clear where it
// does not belong.

#include "bitmap/PixelGrid.h"
#include "editor/window/CommandIds.h"
#include "messaging/dialogs/SendDialogs.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "messaging/job/SendJobLauncher.h"
#include "platform/process/WaitingProcessLauncher.h"
#include "tests/e2e/InstalledTree.h"
#include "tests/editor/window/WindowHarness.h"
#include "tests/support/FileModeProbe.h"
#include "tests/support/TestEnvironment.h"
#include "tests/wizard/WizardCloser.h"
#include "wizard/AccountSettingsDlg.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>


using namespace CommandId;

namespace {

const QString kUser = QStringLiteral("demo");
const QByteArray kPassword = "E2e+Sec/ret&pw";
const QString kApiId = QStringLiteral("5772156");
const QString kRecipient = QStringLiteral("447700900123");
constexpr int kGiveUpMs = 30000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photograph-like picture: a soft gradient sky, a dark hill and a bright sun, as JPEG.
QString writePhoto()
{
    QImage photo(480, 200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(200, 220, 255));
    sky.setColorAt(1, QColor(120, 140, 170));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 40, 20));
    painter.drawEllipse(QPoint(160, 230), 220, 120);
    painter.setBrush(QColor(255, 250, 200));
    painter.drawEllipse(QPoint(380, 60), 40, 40);
    painter.end();
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("photo")) + QStringLiteral("/hill.jpg");
    EXPECT_TRUE(photo.save(path, "JPG", 85));
    return path;
}

// The grid drawn as the sandbox's console draws it: '#' lit, '.' dark, one line per row.
QString drawn(const PixelGrid &grid)
{
    QString text;
    for (int row = 0; row < grid.height(); ++row) {
        text += QStringLiteral("\n  ");
        for (int col = 0; col < grid.width(); ++col)
            text += QLatin1Char(grid.isOn(row, col) ? '#' : '.');
    }
    return text;
}

// The first cell whose lit state is `on`, away from the edges so that the eraser's
// square lies wholly inside the grid.
QPoint firstCell(const PixelGrid &grid, bool on)
{
    for (int row = 1; row + 1 < grid.height(); ++row)
        for (int col = 1; col + 1 < grid.width(); ++col)
            if (grid.isOn(row, col) == on)
                return {col, row};
    return {-1, -1};
}

// Every process the test starts, with the command line the kernel shows for it.
class Processes
{
public:
    // Starts program; its command line is read from /proc while it runs.
    QProcess &start(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        auto &process = *m_processes.emplace_back(std::make_unique<QProcess>());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        m_commandLines << readFile(QStringLiteral("/proc/%1/cmdline").arg(process.processId())) + ' '
                              + arguments.join(QLatin1Char(' ')).toUtf8();
        if (!input.isNull()) {
            process.write(input);
            process.closeWriteChannel();
        }
        return process;
    }
    // Runs program to its end and returns its standard output and error.
    QByteArray run(const QString &program, const QStringList &arguments, int *exitCode,
                   const QByteArray &input = QByteArray())
    {
        QProcess &process = start(program, arguments, input);
        EXPECT_TRUE(process.waitForFinished(kGiveUpMs)) << program.toStdString();
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return process.readAllStandardOutput() + process.readAllStandardError();
    }
    void addCommandLine(pid_t pid) { m_commandLines << readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)); }
    const QList<QByteArray> &commandLines() const { return m_commandLines; }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QList<QByteArray> m_commandLines;
};

// The sandbox gateway program of the installed tree, with one funded account; its console
// shows each request and each accepted message, its record file each request.
class SandboxProgram
{
public:
    SandboxProgram(const InstalledTree &tree, Processes &processes)
        : m_dir(TestEnvironment::makeTempDir(QStringLiteral("sandbox")))
    {
        QFile setup(m_dir + QStringLiteral("/setup.txt"));
        EXPECT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write("account " + kUser.toUtf8() + ' ' + kPassword + ' ' + kApiId.toUtf8() + " 20\n");
        setup.close();
        m_process = &processes.start(tree.program(QStringLiteral("sandbox_gateway")),
                                     {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--setup"),
                                      setup.fileName(), QStringLiteral("--record"), recordPath()});
        const QRegularExpressionMatch listening = waitFor(QStringLiteral("listening at (http://127.0.0.1:\\d+)"));
        m_baseUrl = listening.captured(1);
    }
    ~SandboxProgram()
    {
        m_process->kill();
        m_process->waitForFinished();
    }

    QString baseUrl() const { return m_baseUrl; }
    QString recordPath() const { return m_dir + QStringLiteral("/record.txt"); }
    QByteArray console() const { return m_console; }

    // Reads the console until pattern matches or the give-up time passes.
    QRegularExpressionMatch waitFor(const QString &pattern)
    {
        const QRegularExpression expression(pattern);
        const QDeadlineTimer deadline(kGiveUpMs);
        for (;;) {
            m_console += m_process->readAllStandardOutput();
            const QRegularExpressionMatch match = expression.match(QString::fromUtf8(m_console));
            if (match.hasMatch() || deadline.hasExpired() || m_process->state() != QProcess::Running)
                return match;
            m_process->waitForReadyRead(100);
        }
    }

private:
    QString m_dir;
    QProcess *m_process = nullptr;
    QString m_baseUrl;
    QByteArray m_console;
};

void click(QWidget *button)
{
    qobject_cast<QAbstractButton *>(button)->click();
}

} // namespace

TEST(InstalledEndToEndTest, PhotoBecomesALogoAndAPictureThatArriveWithTheTextAndNoPasswordInTheClear)
{
    InstalledTree tree;
    ASSERT_TRUE(tree.installed()) << tree.installOutput().constData();
    ASSERT_TRUE(tree.enableLog());
    ASSERT_TRUE(tree.enableWizardLog());
    Processes processes;
    SandboxProgram sandbox(tree, processes);
    ASSERT_FALSE(sandbox.baseUrl().isEmpty()) << sandbox.console().constData();
    qputenv("SMS_COMAPI_BASE_URL", sandbox.baseUrl().toLatin1());
    qputenv("SMS_COMAPI_TIMEOUT_MS", "10000");

    // The editor: the photo opened and converted, touched up with pen and eraser, saved as
    // a logo and loaded back, then opened again, converted as a picture message and saved.
    WindowHarness h;
    ConverterDialog &w = h.window();
    const QString photo = writePhoto();
    h.openThroughDialog(photo);
    const PixelGrid &logo = w.grid(ImageKind::Logo);
    const int converted = WindowHarness::countOn(logo);
    ASSERT_GT(converted, 0) << "the dark hill is lit";
    ASSERT_LT(converted, logo.width() * logo.height()) << "the sky is dark";
    const QPoint dark = firstCell(logo, false);
    h.click(WindowHarness::square(dark.y(), dark.x()));
    EXPECT_TRUE(logo.isOn(dark.y(), dark.x())) << "the pen lights a cell";
    w.runCommand(DrawingEraser);
    const QPoint lit = firstCell(logo, true);
    h.click(WindowHarness::square(lit.y(), lit.x()));
    EXPECT_FALSE(logo.isOn(lit.y(), lit.x())) << "the eraser darkens it";
    const QString files = TestEnvironment::makeTempDir(QStringLiteral("saved"));
    h.files.queue(files + QStringLiteral("/hill"));
    w.runCommand(SaveFile);
    ASSERT_TRUE(w.isSaved());
    const PixelGrid savedLogo = logo;
    w.runCommand(EditClear);
    ASSERT_EQ(WindowHarness::countOn(logo), 0);
    h.files.queue(files + QStringLiteral("/hill.vtl"));
    w.runCommand(LoadFile);
    EXPECT_EQ(drawn(logo), drawn(savedLogo)) << "loaded as saved";
    h.openThroughDialog(photo);
    w.runCommand(ImagePicture);
    const PixelGrid picture = w.grid(ImageKind::Picture);
    ASSERT_GT(WindowHarness::countOn(picture), 0);
    h.files.queue(files + QStringLiteral("/hill"));
    w.runCommand(SaveFile);
    ASSERT_TRUE(QFile::exists(files + QStringLiteral("/hill.vtp")));

    // The wizard's account dialog, in process against the installed tree: the account is
    // checked with the gateway, then stored with its password protected.
    h.responder.setAnswers({1, 1}); // check the account now; then OK on the confirmation
    const qsizetype notices = h.responder.calls().size();
    CAccountSettingsDlg wizard({&h.urls, &h.dialogs});
    wizard.prepareToOpen();
    wizard.show();
    QTest::keyClicks(wizard.control(CAccountSettingsDlg::kUserId), kUser);
    QTest::keyClicks(wizard.control(CAccountSettingsDlg::kPasswordId), QString::fromLatin1(kPassword));
    QTest::keyClicks(wizard.control(CAccountSettingsDlg::kApiIdId), kApiId);
    click(wizard.control(CAccountSettingsDlg::kOkId));
    ASSERT_EQ(h.responder.calls().size(), notices + 2);
    EXPECT_EQ(h.responder.calls().last().request.heading, QStringLiteral("Clickatell User Settings Confirmed"));
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(tree.wizardLogBytes().isEmpty()) << "the wizard logs its gateway steps";

    // The send dialog shows the account and starts the installed wizard, which ends when
    // the desktop asks it to and leaves the account as it was; its Send starts the main
    // program's send job, which sends the text through the installed plug-in.
    SendJobLauncher jobs;
    WaitingProcessLauncher launcher;
    CSendTextDlg send({&jobs, &launcher, &h.dialogs});
    send.show();
    EXPECT_TRUE(send.isCarrierConfigured());
    const QString installedWizard = tree.dir() + QStringLiteral("/Plugins/CKL/clickatell");
    const QByteArray configBefore = tree.configBytes();
    // The wizard catches SIGTERM from before its opening cycle until its dialog ends.
    WizardCloser closer(installedWizard, [&] {
        bool ready = true;
        for (pid_t pid : wizardChildren(installedWizard)) {
            processes.addCommandLine(pid);
            ready = ready && catchesTermination(pid);
        }
        return ready;
    });
    click(send.control(CSendMsgDlgBase::CarrierButton));
    EXPECT_TRUE(closer.sawDialog());
    EXPECT_FALSE(closer.gaveUp());
    EXPECT_TRUE(wizardChildren(installedWizard).isEmpty());
    EXPECT_TRUE(tree.configBytes() == configBefore) << "the wizard's opening cycle only reads";
    EXPECT_TRUE(send.isCarrierConfigured());
    QTest::keyClicks(send.control(CSendMsgDlgBase::RecipientsEdit), kRecipient);
    QTest::keyClicks(send.control(CSendTextDlg::MessageEdit), QStringLiteral("Sent from the dialog"));
    click(send.control(CSendMsgDlgBase::SendButton));
    ASSERT_TRUE(jobs.waitForAll(kGiveUpMs));
    EXPECT_EQ(h.responder.calls().last().request.heading, QStringLiteral("Message Delivery Confirmation"));
    EXPECT_TRUE(sandbox.waitFor(QStringLiteral("Accepted text from account demo[^\\n]*, to ") + kRecipient
                                + QRegularExpression::escape(QStringLiteral("\n  \"Sent from the dialog\"")))
                    .hasMatch())
        << sandbox.console().constData();

    // The main window's Send opens its send dialog with the picture message; that
    // dialog's Send runs the window's own send job.
    h.dialogs.setInspector([](QDialog &dialog) {
        if (auto *image = qobject_cast<CSendImageDlg *>(&dialog)) {
            image->show(); // as a modal run shows it: the dialog reads the account then
            QTest::keyClicks(image->control(CSendMsgDlgBase::RecipientsEdit), kRecipient);
            click(image->control(CSendMsgDlgBase::SendButton));
        }
    });
    w.runCommand(Send);
    ASSERT_TRUE(h.sending()->waitForJobs());
    EXPECT_EQ(h.responder.calls().last().request.heading, QStringLiteral("Message Delivery Confirmation"));
    // The picture text dialog, answered with OK, gives the picture its default text.
    EXPECT_TRUE(sandbox.waitFor(QStringLiteral("Accepted picture message from account demo[^\\n]*, to ") + kRecipient
                                + QStringLiteral("\\n  \"[^\\n]+\"") + QRegularExpression::escape(drawn(picture)))
                    .hasMatch())
        << sandbox.console().constData();
    h.dialogs.setInspector({});

    // The installed command line program sends all three kinds through the installed plug-in.
    const QString vantiro = tree.program(QStringLiteral("vantiro"));
    const QString head = QStringLiteral("Accepted %1 from account demo[^\\n]*, to ") + kRecipient;
    const struct
    {
        const char *name;
        QStringList arguments;
        QString kind;    // as the sandbox's console names it
        QString showing; // what the console shows after the recipients
    } messages[] = {
        {"logo",
         {QStringLiteral("--logo"), files + QStringLiteral("/hill.vtl"), QStringLiteral("--country"),
          QStringLiteral("410"), QStringLiteral("--network"), QStringLiteral("01")},
         QStringLiteral("operator logo"), QStringLiteral(", network 410 01") + drawn(savedLogo)},
        {"picture",
         {QStringLiteral("--picture"), files + QStringLiteral("/hill.vtp"), QStringLiteral("--text"),
          QStringLiteral("The hill")},
         QStringLiteral("picture message"), QStringLiteral("\n  \"The hill\"") + drawn(picture)},
        {"text", {QStringLiteral("--text"), QStringLiteral("Hello from the hill")}, QStringLiteral("text"),
         QStringLiteral("\n  \"Hello from the hill\"")},
    };
    for (const auto &m : messages) {
        SCOPED_TRACE(m.name);
        int exitCode = -1;
        const QStringList arguments = QStringList{QStringLiteral("send"), QStringLiteral("--to"), kRecipient} + m.arguments;
        const QByteArray output = processes.run(vantiro, arguments, &exitCode);
        EXPECT_EQ(exitCode, 0) << output.constData();
        EXPECT_TRUE(output.contains("has been sent")) << output.constData();
        EXPECT_TRUE(sandbox.waitFor(head.arg(m.kind) + QRegularExpression::escape(m.showing)).hasMatch())
            << sandbox.console().constData();
    }

    // The log records every step of each send and its success.
    const QByteArray log = tree.logBytes();
    for (const char *kind : {"[MsgType] = 50", "[MsgType] = 45", "[MsgType] = 40"})
        EXPECT_TRUE(log.contains(kind)) << kind;
    EXPECT_EQ(log.count("CKL:InitProxy() was called"), 5);
    EXPECT_EQ(log.count("CKL:Clickatell GPD Initialization Successful"), 5);
    EXPECT_EQ(log.count("Message was sent successfully"), 5) << log.constData();

    // The password: only in the gateway's login fields, which the sandbox never shows.
    const QByteArray record = readFile(sandbox.recordPath());
    EXPECT_TRUE(record.contains("POST /http/sendmsg [")) << record.constData();
    const QList<QPair<const char *, QByteArray>> places = {
        {"Config.xml", tree.configBytes()}, {"the log", log}, {"the wizard's log", tree.wizardLogBytes()},
        {"the sandbox's record", record},
        {"the sandbox's console", sandbox.console()}};
    for (const auto &place : places)
        EXPECT_FALSE(place.second.contains(kPassword)) << place.first;
    for (const QByteArray &line : record.split('\n')) {
        const QByteArray target = line.split(' ').value(1);
        EXPECT_FALSE(target.contains(kPassword) || target.contains(kPassword.toPercentEncoding()))
            << "in a URL: " << line.constData();
    }
    for (const QByteArray &commandLine : processes.commandLines())
        EXPECT_FALSE(commandLine.contains(kPassword)) << commandLine.constData();
}

// Whoever installs, under whatever umask, the tree is readable by every user and writable by
// its owner only, and so is the machine's registration of it.
TEST(InstalledEndToEndTest, TheTreeHasItsModesWhateverTheUmask)
{
    std::optional<InstalledTree> installing;
    {
        const FileModeProbe::Umask open(0);
        installing.emplace();
    }
    const InstalledTree &tree = *installing;
    ASSERT_TRUE(tree.installed()) << tree.installOutput().constData();
    const QString root = QFileInfo(tree.configPath()).path();
    QStringList wrong;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const mode_t mode = FileModeProbe::of(path);
        const bool program = it.fileInfo().isFile() && (mode & S_IXUSR);
        if (mode != (it.fileInfo().isDir() || program ? 0755u : 0644u))
            wrong << QStringLiteral("%1 %2").arg(path).arg(mode, 0, 8);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FileModeProbe::of(tree.configPath()), 0644u);
    EXPECT_EQ(FileModeProbe::of(root + QStringLiteral("/Data")), 0755u);
    const QString store = TestEnvironment::machineConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
    EXPECT_EQ(FileModeProbe::of(store), 0644u);
    EXPECT_EQ(FileModeProbe::of(QFileInfo(store).path()), 0755u);
}
