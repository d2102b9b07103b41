/*
 * Stands in for the Clickatell plug-in with an object whose failures are chosen by the environment
 * variable SCRIPTED_CKL. The factory reads the flags first to pick a class, because a member that
 * is to be missing has to be absent from the class itself. The object then reads the flags again
 * through its own Script, which logs each call before it answers, throws or refuses. The variable
 * must therefore be set before the object is created, and a later change does not reach it.
 */
#include "tests/messaging/job/scripted/ScriptedPluginFactory.h"

#include "shared/Logger.h"

#include <QStringList>

#include <stdexcept>

namespace {

// What the script asks for, and the members' behaviour that every variant shares.
class Script
{
public:
    // "proxy-false,no-GetLastError" gives two flags; an empty or unset variable gives none, and
    // then every call succeeds.
    Script()
        : m_flags(qEnvironmentVariable("SCRIPTED_CKL").split(QLatin1Char(','), Qt::SkipEmptyParts))
    {
    }

    // Matches a whole flag in its exact case, so a misspelt flag is not noticed and simply has no
    // effect.
    bool has(const char *flag) const { return m_flags.contains(QLatin1String(flag)); }

    bool initProxy(const QVariantList &args)
    {
        // Recorded before the flags are looked at, so a call that throws or is refused still
        // appears in the log.
        record(QStringLiteral("InitProxy"), args);
        if (has("proxy-throws"))
            throw std::runtime_error("scripted");
        // With both flags set the exception wins, as it is tested first.
        return !has("proxy-false");
    }
    bool sendSMSMessage(const QVariantList &args)
    {
        // Recorded first here too; the tests count a send that throws as one that was made.
        record(QStringLiteral("SendSMSMessage"), args);
        if (has("send-throws"))
            throw std::runtime_error("scripted");
        return !has("send-false");
    }
    QString getLastError()
    {
        record(QStringLiteral("GetLastError"), {});
        if (has("error-throws"))
            throw std::runtime_error("scripted");
        // The job's tests expect this text word for word in log lines and reports, such as
        // "SendSMSMessage Error: 7 - Scripted".
        return QStringLiteral("7 - Scripted");
    }

private:
    void record(const QString &member, const QVariantList &args)
    {
        QStringList texts;
        // A null text is written as "<null>" and an empty one as nothing, so that tests can tell
        // them apart. The second test is needed because in Qt 6 a QVariant holding a null QString
        // is not null itself.
        for (const QVariant &arg : args)
            texts.append(arg.isNull() || (arg.metaType() == QMetaType::fromType<QString>() && arg.toString().isNull())
                             ? QStringLiteral("<null>")
                             : arg.toString());
        // An InitProxy call with true, a port of 3128 and empty texts becomes
        // "Scripted:InitProxy(true||3128||)". Both values go into one arg() call, so a "%1" inside
        // an argument is left as it is.
        m_log.WriteLine(QStringLiteral("Scripted:%1(%2)").arg(member, texts.join(QLatin1Char('|'))), 0);
    }

    QStringList m_flags;
    Logger m_log{Logger::Owner::Program};
};

// All three members, and the ids of the requests made, from SCRIPTED_CKL_IDS (separated
// by "|"; none when it is not set).
class ScriptedCkl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList MessageIds READ messageIds)

public:
    // Read from the environment at each call, unlike the flags. Empty pieces are dropped, so "a|b"
    // gives two ids and an empty value none.
    QStringList messageIds() const { return qEnvironmentVariable("SCRIPTED_CKL_IDS").split(QLatin1Char('|'), Qt::SkipEmptyParts); }

    // The members are found by name at run time through Qt's meta-object, so their names and
    // parameter types must stay as the callers expect them.
    Q_INVOKABLE bool InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                               const QString &ProxyUser, const QString &ProxyPwd)
    {
        return m_script.initProxy({IsProxy, ProxyName, ProxyPort, ProxyUser, ProxyPwd});
    }
    Q_INVOKABLE bool SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips, const QString &Sender,
                                    qint16 NumOfConcats, qint16 MsgType, const QString &MessageData,
                                    qint32 timeDelay, qint16 IsUnicode, const QString &CountryCode,
                                    const QString &NetworkCode, const QString &UDH, const QString &PicMsgText)
    {
        // The order of this list is the order in the log line, which the tests compare as a whole.
        return m_script.sendSMSMessage({RecipientsList, TotalRecips, Sender, NumOfConcats, MsgType, MessageData,
                                        timeDelay, IsUnicode, CountryCode, NetworkCode, UDH, PicMsgText});
    }
    Q_INVOKABLE QString GetLastError() { return m_script.getLastError(); }

private:
    Script m_script;
};

// Without InitProxy.
class ScriptedCklWithoutInitProxy : public QObject
{
    Q_OBJECT

public:
    // The same signature as in ScriptedCkl; a change to one has to be made in each class that has
    // the member.
    Q_INVOKABLE bool SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips, const QString &Sender,
                                    qint16 NumOfConcats, qint16 MsgType, const QString &MessageData,
                                    qint32 timeDelay, qint16 IsUnicode, const QString &CountryCode,
                                    const QString &NetworkCode, const QString &UDH, const QString &PicMsgText)
    {
        return m_script.sendSMSMessage({RecipientsList, TotalRecips, Sender, NumOfConcats, MsgType, MessageData,
                                        timeDelay, IsUnicode, CountryCode, NetworkCode, UDH, PicMsgText});
    }
    Q_INVOKABLE QString GetLastError() { return m_script.getLastError(); }

private:
    Script m_script;
};

// Without SendSMSMessage.
class ScriptedCklWithoutSend : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE bool InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                               const QString &ProxyUser, const QString &ProxyPwd)
    {
        return m_script.initProxy({IsProxy, ProxyName, ProxyPort, ProxyUser, ProxyPwd});
    }
    Q_INVOKABLE QString GetLastError() { return m_script.getLastError(); }

private:
    Script m_script;
};

// Without GetLastError.
class ScriptedCklWithoutLastError : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE bool InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                               const QString &ProxyUser, const QString &ProxyPwd)
    {
        return m_script.initProxy({IsProxy, ProxyName, ProxyPort, ProxyUser, ProxyPwd});
    }
    Q_INVOKABLE bool SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips, const QString &Sender,
                                    qint16 NumOfConcats, qint16 MsgType, const QString &MessageData,
                                    qint32 timeDelay, qint16 IsUnicode, const QString &CountryCode,
                                    const QString &NetworkCode, const QString &UDH, const QString &PicMsgText)
    {
        return m_script.sendSMSMessage({RecipientsList, TotalRecips, Sender, NumOfConcats, MsgType, MessageData,
                                        timeDelay, IsUnicode, CountryCode, NetworkCode, UDH, PicMsgText});
    }

private:
    Script m_script;
};

} // namespace

// Gives null for any class but Plugins.CKL, compared without regard to case. The object is made
// without a parent, so nothing here deletes it.
QObject *ScriptedPluginFactory::create(const QString &classIdOrName, QWidget * /*parentForControls*/)
{
    if (classIdOrName.compare(QStringLiteral("Plugins.CKL"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const Script script;
    // The first match wins, so only one member can be missing at a time:
    // "no-InitProxy,no-GetLastError" leaves out InitProxy alone. The other flags still work in
    // every variant.
    if (script.has("no-InitProxy"))
        return new ScriptedCklWithoutInitProxy;
    if (script.has("no-SendSMSMessage"))
        return new ScriptedCklWithoutSend;
    if (script.has("no-GetLastError"))
        return new ScriptedCklWithoutLastError;
    return new ScriptedCkl;
}

#include "tests/messaging/job/scripted/ScriptedPluginFactory.moc"
