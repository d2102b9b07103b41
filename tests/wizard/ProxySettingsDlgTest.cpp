// The proxy dialog under the offscreen platform: its states and transitions, the system's
// proxy setting, the checks on OK and what is stored.

#include "wizard/ProxySettingsDlg.h"

#include "tests/support/RecordingResponder.h"
#include "tests/wizard/WizardInstallation.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Dlg = CProxySettingsDlg;
using Proxy = WizardInstallation::Proxy;

const QString kTitle = QStringLiteral("Proxy Configuration Wizard");
const QString kCorrectValues = QStringLiteral("Please enter correct values for proxy address (name) and proxy port");
const QString kPortRange = QStringLiteral("Please enter a value for port between 1 - 65535");
const QString kAuthHeading = QStringLiteral("Proxy Authentication Required");

// What the boxes show of the choice.
struct Look
{
    bool noProxy, custom, system;          // ticked
    bool subChoicesEnabled;                // the custom and system boxes
    const char *groupTitle;
    bool groupEnabled, namePortEnabled, userPasswordEnabled;

    bool operator==(const Look &o) const
    {
        return noProxy == o.noProxy && custom == o.custom && system == o.system &&
               subChoicesEnabled == o.subChoicesEnabled && QLatin1String(groupTitle) == QLatin1String(o.groupTitle) &&
               groupEnabled == o.groupEnabled && namePortEnabled == o.namePortEnabled &&
               userPasswordEnabled == o.userPasswordEnabled;
    }
};

std::ostream &operator<<(std::ostream &out, const Look &l)
{
    return out << "{ticked " << l.noProxy << l.custom << l.system << ", sub-choices " << l.subChoicesEnabled << ", '"
               << l.groupTitle << "' " << l.groupEnabled << ", name/port " << l.namePortEnabled
               << ", user/password " << l.userPasswordEnabled << "}";
}

const Look kNoProxyCustom{true, true, false, false, "Custom Proxy Settings", false, false, false};
const Look kNoProxySystem{true, false, true, false, "System Proxy Settings", false, false, false};
const Look kCustom{false, true, false, true, "Custom Proxy Settings", true, true, true};
const Look kSystem{false, false, true, true, "System Proxy Settings", true, false, true};

class ProxySettingsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
    }
    void TearDown() override { SetUp(); }

    Dlg &open()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<Dlg>(m_install.configPath());
        m_dialog->prepareToOpen();
        m_dialog->show();
        return *m_dialog;
    }

    QLineEdit *edit(int id) const { return qobject_cast<QLineEdit *>(m_dialog->control(id)); }
    QAbstractButton *button(int id) const { return qobject_cast<QAbstractButton *>(m_dialog->control(id)); }
    void click(int id) const { button(id)->click(); }
    void type(int id, const QString &text) const
    {
        edit(id)->clear();
        QTest::keyClicks(edit(id), text);
    }

    Look look() const
    {
        auto *group = qobject_cast<QGroupBox *>(m_dialog->control(Dlg::kGroupId));
        static QByteArray title;
        title = group->title().toUtf8();
        return Look{button(Dlg::kNoProxyId)->isChecked(),
                    button(Dlg::kCustomId)->isChecked(),
                    button(Dlg::kSystemId)->isChecked(),
                    button(Dlg::kCustomId)->isEnabled() && button(Dlg::kSystemId)->isEnabled(),
                    title.constData(),
                    group->isEnabled(),
                    edit(Dlg::kNameId)->isEnabled() && edit(Dlg::kPortId)->isEnabled(),
                    edit(Dlg::kUserId)->isEnabled() && edit(Dlg::kPasswordId)->isEnabled()};
    }

    QString lastMessage() const
    {
        const auto calls = m_responder.calls();
        return calls.isEmpty() ? QString() : calls.constLast().request.message;
    }

    WizardInstallation m_install;
    RecordingResponder m_responder;
    std::unique_ptr<Dlg> m_dialog;
};

Proxy custom(const QString &name, const QString &port, const QString &user = QStringLiteral("NULL"),
             const QString &password = QStringLiteral("NULL"))
{
    return {QStringLiteral("Custom"), name, port, user, password};
}

} // namespace

TEST_F(ProxySettingsDlgTest, EveryBoxSwitchesBetweenTheFourStates)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128")));
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Vantiro Configuration Wizard"));
    EXPECT_EQ(look(), kCustom);
    const struct {
        int box;
        Look after;
    } steps[] = {
        {Dlg::kNoProxyId, kNoProxyCustom}, {Dlg::kNoProxyId, kCustom}, {Dlg::kSystemId, kSystem},
        {Dlg::kNoProxyId, kNoProxySystem}, {Dlg::kNoProxyId, kSystem}, {Dlg::kCustomId, kCustom},
        {Dlg::kCustomId, kSystem},         {Dlg::kSystemId, kCustom},
    };
    for (const auto &step : steps) {
        click(step.box);
        EXPECT_EQ(look(), step.after) << "after clicking " << step.box;
    }
    // The sub-choice boxes cannot be clicked while no proxy is used.
    click(Dlg::kNoProxyId);
    click(Dlg::kSystemId);
    EXPECT_EQ(look(), kNoProxyCustom);
}

TEST_F(ProxySettingsDlgTest, SystemSettingGivesNameAndPort)
{
    const struct {
        const char *variable;
        const char *value;
        const char *name;
        const char *port;
    } cases[] = {
        {"http_proxy", "myproxy:3128", "myproxy", "3128"},
        {"http_proxy", "myproxy", "", "0"},
        {"http_proxy", "http://user:secret@corp.example:8081/", "corp.example", "8081"},
        {"HTTP_PROXY", "cache:8080;https=other:443", "cache", "8080"},
        {"http_proxy", "host-name-of-thirty-two.chars:12", "", "8080"}, // 32 characters: read as empty
        {"http_proxy", "host-name-of-thirty-one.char:12", "host-name-of-thirty-one.char", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        qputenv(c.variable, c.value);
        m_install.writeProxy({QStringLiteral("IE"), QStringLiteral("stored"), QStringLiteral("NULL"),
                              QStringLiteral("NULL"), QStringLiteral("NULL")});
        m_dialog.reset();
        open();
        EXPECT_EQ(look(), kSystem);
        EXPECT_EQ(edit(Dlg::kNameId)->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(edit(Dlg::kPortId)->text(), QString::fromLatin1(c.port));
        SetUp();
    }
}

TEST_F(ProxySettingsDlgTest, WithoutASystemSettingTheStoredNameStays)
{
    m_install.writeProxy({QStringLiteral("IE"), QStringLiteral("stored"), QStringLiteral("3128"),
                          QStringLiteral("NULL"), QStringLiteral("NULL")});
    open();
    EXPECT_EQ(look(), kSystem);
    EXPECT_EQ(edit(Dlg::kNameId)->text(), QStringLiteral("stored"));
    EXPECT_EQ(edit(Dlg::kPortId)->text(), QStringLiteral("3128"));
}

TEST_F(ProxySettingsDlgTest, StoredNoOpensWithTheSubChoiceThatMatchesTheSystemSetting)
{
    const struct {
        const char *setting; // null: no system setting
        Proxy stored;
        Look look;
    } cases[] = {
        {"myproxy:3128", {"No", "myproxy", "3128", "NULL", "NULL"}, kNoProxySystem},
        {"myproxy:3128", {"No", "other", "3128", "NULL", "NULL"}, kNoProxyCustom},
        {"myproxy:3128", {"No", "myproxy", "8080", "NULL", "NULL"}, kNoProxyCustom},
        {"myproxy:3128", {"No", "myproxy", "3128", "someone", "NULL"}, kNoProxyCustom},
        {nullptr, {"No", "other", "3128", "someone", "NULL"}, kNoProxySystem},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.name.toStdString() + " " + c.stored.port.toStdString());
        if (c.setting)
            qputenv("http_proxy", c.setting);
        m_install.writeProxy(c.stored);
        m_dialog.reset();
        open();
        EXPECT_EQ(look(), c.look);
        EXPECT_FALSE(m_dialog->proxyOn());
        SetUp();
    }
}

TEST_F(ProxySettingsDlgTest, PortIsResetTo8080AtEveryOpeningAndTypedTextIsKeptOnCancel)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128"), QStringLiteral("me")));
    open();
    EXPECT_EQ(edit(Dlg::kPortId)->text(), QStringLiteral("3128"));
    type(Dlg::kNameId, QStringLiteral("typed"));
    click(Dlg::kCancelId);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    open();
    EXPECT_EQ(edit(Dlg::kPortId)->text(), QStringLiteral("8080"));
    EXPECT_EQ(edit(Dlg::kNameId)->text(), QStringLiteral("corp")); // not taken before Cancel
    EXPECT_EQ(edit(Dlg::kUserId)->text(), QStringLiteral("me"));
    EXPECT_EQ(m_install.storedProxy().port, QStringLiteral("3128"));
}

TEST_F(ProxySettingsDlgTest, TextTypedBeforeSwitchingIsKept)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128")));
    open();
    type(Dlg::kNameId, QStringLiteral("typed.example"));
    type(Dlg::kUserId, QStringLiteral("me"));
    click(Dlg::kNoProxyId);
    click(Dlg::kNoProxyId);
    EXPECT_EQ(edit(Dlg::kNameId)->text(), QStringLiteral("typed.example"));
    EXPECT_EQ(edit(Dlg::kUserId)->text(), QStringLiteral("me"));
}

TEST_F(ProxySettingsDlgTest, PortBoxTakesDigitsOnly)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128")));
    open();
    type(Dlg::kPortId, QStringLiteral("31a-2.8"));
    EXPECT_EQ(edit(Dlg::kPortId)->text(), QStringLiteral("3128"));
}

TEST_F(ProxySettingsDlgTest, OkChecksTheValuesBeforeStoring)
{
    enum Mode { Custom, NoProxy };
    const struct {
        Mode mode;
        const char *name, *port, *user, *password;
        int answer;
        QString message; // empty: stored without a word
        int picture;
        bool stored;
    } cases[] = {
        {Custom, "", "3128", "u", "p", 1, kCorrectValues, 104, false},
        {Custom, "corp", "0", "u", "p", 1, kCorrectValues, 104, false},
        {Custom, "corp", "70000", "u", "p", 1, kPortRange, 101, false},
        {Custom, "corp", "3128", "", "", 2, QStringLiteral("Your Proxy may require"), 103, false},
        {Custom, "corp", "3128", "u", "", 1, QStringLiteral("Your Proxy may require"), 103, true},
        {Custom, "corp", "3128", "u", "p", 1, QString(), 0, true},
        {NoProxy, "", "70000", "", "", 1, kPortRange, 101, false},
        {NoProxy, "", "0", "", "", 1, kPortRange, 101, false},
        {NoProxy, "", "3128", "", "", 1, QString(), 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ":" + c.port + " " + c.user + "/" + c.password);
        m_install.writeProxy(custom(QStringLiteral("old"), QStringLiteral("1")));
        m_dialog.reset();
        open();
        const QByteArray before = m_install.configBytes();
        type(Dlg::kNameId, QString::fromLatin1(c.name));
        type(Dlg::kPortId, QString::fromLatin1(c.port));
        type(Dlg::kUserId, QString::fromLatin1(c.user));
        type(Dlg::kPasswordId, QString::fromLatin1(c.password));
        if (c.mode == NoProxy)
            click(Dlg::kNoProxyId);
        const qsizetype calls = m_responder.calls().size();
        m_responder.setAnswers({c.answer});
        click(Dlg::kOkId);
        ASSERT_EQ(m_responder.calls().size(), calls + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            const MsgBoxRequest request = m_responder.calls().constLast().request;
            EXPECT_EQ(request.title, kTitle);
            EXPECT_TRUE(request.message.startsWith(c.message)) << request.message.toStdString();
            EXPECT_EQ(request.picture, c.picture);
            EXPECT_EQ(request.buttons, c.picture == 103 ? 152 : 150);
        }
        EXPECT_EQ(m_dialog->isVisible(), !c.stored);
        if (c.message == kPortRange && c.mode == Custom) {
            EXPECT_EQ(m_dialog->focusWidget(), edit(Dlg::kPortId));
        }
        if (!c.stored) {
            EXPECT_EQ(m_install.configBytes(), before);
        }
    }
}

TEST_F(ProxySettingsDlgTest, CustomWithoutUserStoresNullUserAndPasswordAfterYes)
{
    m_install.writeProxy({QStringLiteral("No"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                          QStringLiteral("NULL")});
    open();
    click(Dlg::kNoProxyId);
    click(Dlg::kCustomId);
    ASSERT_EQ(look(), kCustom);
    type(Dlg::kNameId, QStringLiteral("corp"));
    type(Dlg::kPortId, QStringLiteral("3128"));
    m_responder.setAnswers({1});
    click(Dlg::kOkId);
    ASSERT_EQ(m_responder.calls().size(), 1);
    EXPECT_EQ(m_responder.calls()[0].request.heading, kAuthHeading);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_install.rawText(QStringLiteral("User")), QStringLiteral("NULL"));
    EXPECT_EQ(m_install.rawText(QStringLiteral("Password")).left(4), QStringLiteral("NULL"));
    const Proxy stored = m_install.storedProxy();
    EXPECT_EQ(stored.type, QStringLiteral("Custom"));
    EXPECT_EQ(stored.name, QStringLiteral("corp"));
    EXPECT_EQ(stored.port, QStringLiteral("3128"));
}

TEST_F(ProxySettingsDlgTest, NoProxyStoresNoWithEveryValueAndThePasswordProtected)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128"), QStringLiteral("me"),
                                QStringLiteral("pw")));
    open();
    click(Dlg::kNoProxyId);
    click(Dlg::kOkId);
    EXPECT_TRUE(m_responder.calls().isEmpty());
    const Proxy stored = m_install.storedProxy();
    EXPECT_EQ(stored.type, QStringLiteral("No"));
    EXPECT_EQ(stored.name, QStringLiteral("corp"));
    EXPECT_EQ(stored.port, QStringLiteral("3128"));
    EXPECT_EQ(stored.user, QStringLiteral("me"));
    EXPECT_EQ(stored.password, QStringLiteral("pw"));
    EXPECT_TRUE(m_install.rawText(QStringLiteral("proxy")).contains(QStringLiteral("dp1:")));
    EXPECT_FALSE(m_install.configBytes().contains(">pw<"));
}

TEST_F(ProxySettingsDlgTest, ChoiceIsStoredEvenWhenTheSectionWentMissingMeanwhile)
{
    m_install.writeProxy(custom(QStringLiteral("corp"), QStringLiteral("3128"), QStringLiteral("me"),
                                QStringLiteral("pw")));
    open();
    m_install.removeConfig();
    click(Dlg::kOkId);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    const Proxy stored = m_install.storedProxy();
    EXPECT_EQ(stored.type, QStringLiteral("Custom"));
    EXPECT_EQ(stored.name, QStringLiteral("corp"));
    EXPECT_EQ(stored.port, QStringLiteral("3128"));
}

TEST_F(ProxySettingsDlgTest, UnreadableFileOpensWithNoProxyAndIsNeverWritten)
{
    qputenv("http_proxy", "sys:3129");
    m_install.writeUnreadableConfig();
    const QByteArray before = m_install.configBytes();
    open();
    EXPECT_EQ(look(), kNoProxySystem);
    EXPECT_EQ(edit(Dlg::kNameId)->text(), QStringLiteral("sys"));
    EXPECT_EQ(edit(Dlg::kPortId)->text(), QStringLiteral("3129"));
    click(Dlg::kOkId);
    ASSERT_EQ(m_responder.calls().size(), 1);
    const MsgBoxRequest request = m_responder.calls()[0].request;
    EXPECT_EQ(request.picture, 101);
    EXPECT_TRUE(request.message.contains(m_install.configPath())) << request.message.toStdString();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_install.configBytes(), before);
}
