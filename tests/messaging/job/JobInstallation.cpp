/*
 * Sets up an installation whose account matches the fake gateway, and builds the message records
 * that job tests send. The constructor writes the account, while the scripted plug-in is linked by
 * a separate call that belongs before the job that is to load it. What happened is read back from
 * the installation's log: two readers filter the same messages by different prefixes, one for the
 * job's lines and one for the plug-in's calls.
 */
#include "tests/messaging/job/JobInstallation.h"

#include "bitmap/BitString.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kJobPrefix = QStringLiteral("MM:CSendMsgsThread:Run:GCM:");
const QString kScriptedPrefix = QStringLiteral("Scripted:");

// Keeps the order of the log and drops lines that do not begin with the prefix. "Scripted:abc"
// comes back as "abc".
QStringList linesStartingWith(const QStringList &lines, const QString &prefix)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            found.append(line.mid(prefix.size()));
    return found;
}

} // namespace

JobInstallation::JobInstallation()
{
    writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                 QString::fromLatin1(FakeGateway::kApiId));
}

void JobInstallation::linkScriptedPlugin(const QString &script) const
{
    const QString target = dir() + QStringLiteral("/Plugins/CKL/libscripted_ckl.so");
    // QFile::link does not create missing folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The link fails if the target already exists, so call this once per installation. A failed
    // assertion leaves only this function, before the script is set; the calling test carries on.
    ASSERT_TRUE(QFile::link(QStringLiteral(SCRIPTED_PLUGIN), target));
    // The script is passed through the environment, which belongs to the whole process and not to
    // this installation.
    qputenv("SCRIPTED_CKL", script.toUtf8());
}

QStringList JobInstallation::jobLines() const
{
    return linesStartingWith(logMessages(), kJobPrefix);
}

QStringList JobInstallation::scriptedCalls() const
{
    return linesStartingWith(logMessages(), kScriptedPrefix);
}

namespace JobRecords {

const QString kRecipient = QStringLiteral("447700900001");

// Alternating cells, so that rows and columns cannot be mixed up unseen.
QString bitString(ImageKind kind)
{
    QString bits = BitString::header(kind);
    // Cells 0, 3, 6 and so on are set, which gives 100100... after the header.
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append((i % 3 == 0) ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

CSendMsgData logo(const QString &country, const QString &network)
{
    CSendMsgData data;
    data.sender = QStringLiteral("Vantiro");
    data.kind = CSendMsgData::Kind::OperatorLogo;
    data.recipients = kRecipient;
    data.payload = bitString(ImageKind::Logo);
    data.countryCode = country;
    data.networkCode = network;
    return data;
}

CSendMsgData picture(const QString &text)
{
    CSendMsgData data;
    data.sender = QStringLiteral("Vantiro");
    data.kind = CSendMsgData::Kind::PictureMessage;
    data.recipients = kRecipient;
    data.payload = bitString(ImageKind::Picture);
    data.pictureText = text;
    return data;
}

CSendMsgData text(const QString &text)
{
    CSendMsgData data;
    data.sender = QStringLiteral("Vantiro");
    data.kind = CSendMsgData::Kind::TextSms;
    data.recipients = kRecipient;
    data.payload = text;
    return data;
}

} // namespace JobRecords
