#include "gateway/SmsComponent.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Stands in for the component and records what its members were handed, null texts told
// from empty ones.
class RecordingComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AuthApiId READ none WRITE setAuthApiId)
    Q_PROPERTY(QString AuthPassword READ none WRITE setAuthPassword)
    Q_PROPERTY(QString AuthUser READ none WRITE setAuthUser)

public:
    QStringList calls;

    Q_INVOKABLE QString ConfigureProxy(qint32 mode, const QString &host, const QString &port)
    {
        calls << QStringLiteral("ConfigureProxy(%1|%2|%3)").arg(mode).arg(shown(host), shown(port));
        return QStringLiteral("OK");
    }
    Q_INVOKABLE QString Authenticate(const QString &apiId, const QString &user, const QString &password, bool)
    {
        calls << QStringLiteral("Authenticate(%1|%2|%3)").arg(shown(apiId), shown(user), shown(password));
        return QStringLiteral("OK: session");
    }

    QString none() const { return QString(); }
    void setAuthApiId(const QString &value) { calls << QStringLiteral("AuthApiId=") + shown(value); }
    void setAuthPassword(const QString &value) { calls << QStringLiteral("AuthPassword=") + shown(value); }
    void setAuthUser(const QString &value) { calls << QStringLiteral("AuthUser=") + shown(value); }

private:
    static QString shown(const QString &text) { return text.isNull() ? QStringLiteral("<null>") : text; }
};

// A component with the message status query, answering delivered for every id.
class QueryingComponent : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QString QueryMessage(const QString &) { return QStringLiteral("004"); }
};

} // namespace

// The component tells an absent text from an empty one; every text it is handed is
// present, and the credentials are set in the order the component expects.
TEST(SmsComponentTest, TextsGoAsPresentAndCredentialsInTheirOrder)
{
    SmsComponent component;
    auto *recorder = new RecordingComponent;
    component.object() = DispatchObject(recorder);
    EXPECT_EQ(component.configureProxy(SmsComponent::ProxyMode::Direct, QString(), QString()), QStringLiteral("OK"));
    component.configureProxy(SmsComponent::ProxyMode::HttpProxy, QStringLiteral("proxy"), QStringLiteral("3128"));
    component.setCredentials(QString(), QStringLiteral("ann"), QString());
    component.authenticate(QStringLiteral("1"), QString(), QStringLiteral("pw"));
    EXPECT_EQ(recorder->calls.join(QLatin1Char(' ')).toStdString(),
              "ConfigureProxy(1||) ConfigureProxy(4|proxy|3128) AuthApiId= AuthPassword= AuthUser=ann Authenticate(1||pw)");
}

// The component passes on only well-formed gateway replies ("OK: ..."), so the rule's
// other cases are checked on the rule itself.
TEST(SmsComponentTest, SuccessIsTheFirstTwoLettersOkInAnyCase)
{
    const struct {
        const char *result;
        bool success;
    } cases[] = {{"ok", true}, {"Ok: paid", true}, {"OK", true}, {"oK:x", true},
                 {"O", false}, {"KO", false}, {" OK", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(SmsComponent::succeeded(QString::fromLatin1(c.result)), c.success) << c.result;
}

#include "tests/gateway/SmsComponentTest.moc"

// A component without the members gives no ids (the plug-in sends all the same) and says
// it cannot be asked for a message's status (the poller then asks nothing).
TEST(SmsComponentTest, ComponentWithoutTheStatusMembersSaysSo)
{
    SmsComponent component;
    component.object() = DispatchObject(new RecordingComponent);
    EXPECT_TRUE(component.messageIds().isEmpty());
    EXPECT_FALSE(component.canQueryMessages());
    component.object() = DispatchObject(new QueryingComponent);
    EXPECT_TRUE(component.canQueryMessages());
    EXPECT_EQ(component.queryMessage(QStringLiteral("ab12")), QStringLiteral("004"));
}
