#pragma once

#include "messaging/dialogs/SendMsgDlgBase.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingJobStarter.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RecordingResponder.h"

#include <QByteArray>
#include <QString>

class QWidget;

// An installation in the sandbox (registered, with a Config.xml from a fixture, the
// fixture gsm.xml and the staged preview control) and every
// seam of the sending dialogs replaced: recorded send jobs, a recorded wizard start, child
// dialogs answered by the runner's inspector, and a recording message box responder.
class SendDialogHarness
{
public:
    // configFixture: a file of tests/messaging/dialogs/fixtures, or empty for no Config.xml.
    explicit SendDialogHarness(const QString &configFixture = QStringLiteral("configured.xml"));

    RecordingJobStarter jobs;
    RecordingProcessLauncher wizard;
    RecordingDialogRunner dialogs;
    RecordingResponder responder;

    CSendMsgDlgBase::Seams seams() { return {&jobs, &wizard, &dialogs}; }

    QString installDir() const { return m_installDir; }
    QString configPath() const;
    QString wizardPath() const;
    void useConfig(const QString &fixture);
    QByteArray configBytes() const;
    // The name attribute of the stored user element.
    QString storedSender() const;

    // Replaces the text of a line edit by typing.
    static void retype(QWidget *edit, const QString &text);
    static void click(QWidget *button);
    // Gives widget the focus and presses key on it.
    static void pressKey(QWidget *widget, Qt::Key key);

private:
    QString m_installDir;
};
