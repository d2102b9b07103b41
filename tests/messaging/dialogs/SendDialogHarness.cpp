/*
 * Sets up a temporary installation for dialog tests and offers helpers that act on widgets as a
 * user would. The constructor fills the directory and publishes it in the registry; the path and
 * reading methods then work on that same directory, so they show what a dialog has stored in its
 * Config.xml.
 */
#include "tests/messaging/dialogs/SendDialogHarness.h"

#include "tests/shared/ConfigFixtures.h"
#include "tests/shared/RegistryFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

SendDialogHarness::SendDialogHarness(const QString &configFixture)
    : m_installDir(TestEnvironment::makeTempDir(QStringLiteral("install")))
{
    RegistryFixture::setInstallPath(QStringLiteral("Vantiro"), m_installDir);
    // Controls is a link, not a copy, so anything written below it would change the shared stage
    // directory.
    QFile::link(QStringLiteral(VANTIRO_STAGE_DIR "/Controls"), m_installDir + QStringLiteral("/Controls"));
    QFile::copy(QStringLiteral(FIXTURE_DIR "/gsm.xml"), m_installDir + QStringLiteral("/gsm.xml"));
    if (!configFixture.isEmpty())
        useConfig(configFixture);
}

QString SendDialogHarness::configPath() const
{
    return m_installDir + QStringLiteral("/Config.xml");
}

QString SendDialogHarness::wizardPath() const
{
    return m_installDir + QStringLiteral("/Plugins/CKL/clickatell");
}

void SendDialogHarness::useConfig(const QString &fixture)
{
    QFile::remove(configPath());
    ConfigFixtures::writeBytes(configPath(), ConfigFixtures::readBytes(QStringLiteral(FIXTURE_DIR "/") + fixture));
}

QByteArray SendDialogHarness::configBytes() const
{
    return ConfigFixtures::readBytes(configPath());
}

QString SendDialogHarness::storedSender() const
{
    // QDom returns null elements for missing ones, so a configuration without a user gives an
    // empty text.
    return ConfigFixtures::parse(configPath())
        .documentElement()
        .firstChildElement(QStringLiteral("user"))
        .attribute(QStringLiteral("name"));
}

void SendDialogHarness::retype(QWidget *edit, const QString &text)
{
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    else
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Delete clears the selected text on its own, as an empty replacement types no keys at all.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void SendDialogHarness::click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void SendDialogHarness::pressKey(QWidget *widget, Qt::Key key)
{
    widget->setFocus();
    QTest::keyClick(widget, key);
}
