/*
 * Drives the recipient dialog for operator logos through its controls: the chosen country decides
 * which operators are offered, and Send either accepts the dialog with the codes of the chosen
 * entries or shows a message box and keeps it open. A test calls open() before it touches a
 * control; this prepares an installation with the wanted gsm.xml and shows a new dialog over it.
 * The responder is shared by the dialogs a test opens, so message boxes add up over the whole
 * test.
 */
#include "messaging/dialogs/AskLogoReqDlg.h"

#include "tests/messaging/dialogs/RecipientInstallation.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/RecordingResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// A single std::string compares the entries and their order at once, and GoogleTest prints it
// readably when it differs.
std::string joined(const QStringList &texts)
{
    return texts.join(u'|').toStdString();
}

// A recipient dialog opened over an installation, with every message box recorded.
class AskLogoReqDlgTest : public ::testing::Test
{
protected:
    void open(const QString &gsmXml = QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/dialogs/fixtures/gsm.xml"),
              std::optional<NetworkCode> network = std::nullopt)
    {
        // The installation has to be in place before the dialog is built, as the dialog's lists
        // come from its gsm.xml. Calling open() again within a test replaces both.
        m_installation = std::make_unique<RecipientInstallation>(gsmXml);
        m_dialog = std::make_unique<AskLogoReqDlg>();
        m_dialog->setRecipients(QStringLiteral("447700900123,923001234567"));
        if (network)
            m_dialog->preselect(*network);
        m_dialog->show();
        // QApplication::focusWidget() reports a control only while its window is active, and
        // several tests check where the focus went.
        QApplication::setActiveWindow(m_dialog.get());
    }

    // The cast gives null for an id that is not a combo box, and callers use the result unchecked,
    // so pass list ids only.
    QComboBox *list(int id) const { return qobject_cast<QComboBox *>(m_dialog->control(id)); }
    void choose(int id, const QString &text) const
    {
        QComboBox *combo = list(id);
        const int index = combo->findText(text);
        // A failed ASSERT leaves only this helper; the calling test carries on with the old
        // choice.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand. It goes out even when the index has not changed, like picking the
        // current entry again.
        emit combo->activated(index);
    }
    void click(int id) const { QTest::mouseClick(m_dialog->control(id), Qt::LeftButton); }
    // Enter as the user presses it: delivered to the control that has the focus.
    void pressEnterOn(int id) const
    {
        m_dialog->control(id)->setFocus();
        QTest::keyClick(m_dialog->control(id), Qt::Key_Return);
    }
    // Both halves are needed: a cancelled dialog is hidden too, but its result is Rejected.
    bool sent() const { return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted; }

    // Members are destroyed in reverse order, so the dialog goes first, while its installation and
    // the responder still exist.
    RecordingResponder m_responder;
    std::unique_ptr<RecipientInstallation> m_installation;
    std::unique_ptr<AskLogoReqDlg> m_dialog;
};

} // namespace

TEST_F(AskLogoReqDlgTest, OpensWithTheFirstCountryAndOperatorOfTheSortedLists)
{
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Specify Recipient Information - Vantiro"));
    EXPECT_EQ(qobject_cast<QLabel *>(m_dialog->control(AskLogoReqDlg::RecipientsLabel))->text(),
              QStringLiteral("447700900123,923001234567"));
    // The order ignores case and treats Å as a kind of A. Sorting by character code would put
    // pakistan and Åland Islands after United Kingdom.
    EXPECT_EQ(joined(entries(list(AskLogoReqDlg::CountryList))),
              "Åland Islands|Great Britain|pakistan|United Kingdom");
    EXPECT_EQ(joined(entries(list(AskLogoReqDlg::OperatorList))), "Ålcom");
    EXPECT_EQ(joined(entries(list(AskLogoReqDlg::BrandList))), "Nokia|Sony Ericsson");
    EXPECT_EQ(list(AskLogoReqDlg::BrandList)->currentText(), QStringLiteral("Nokia"));

    click(AskLogoReqDlg::SendButton);
    EXPECT_TRUE(sent());
    // The dialog reports codes, not the names shown: Åland Islands gives AX and Ålcom gives 244
    // 14.
    EXPECT_EQ(m_dialog->countryCode(), QStringLiteral("AX"));
    EXPECT_EQ(m_dialog->operatorCode(), QStringLiteral("244 14"));
    EXPECT_EQ(m_dialog->brand(), QStringLiteral("Nokia"));
    EXPECT_TRUE(m_responder.calls().isEmpty());
}

TEST_F(AskLogoReqDlgTest, SendsTheCodesOfTheChosenEntries)
{
    open();
    choose(AskLogoReqDlg::CountryList, QStringLiteral("United Kingdom"));
    EXPECT_EQ(joined(entries(list(AskLogoReqDlg::OperatorList))), "EE|O2|Vodafone");
    // A new country refills the operators and selects the first, so the operator has to be chosen
    // after the country.
    EXPECT_EQ(list(AskLogoReqDlg::OperatorList)->currentText(), QStringLiteral("EE"));
    choose(AskLogoReqDlg::OperatorList, QStringLiteral("O2"));
    choose(AskLogoReqDlg::BrandList, QStringLiteral("Sony Ericsson"));
    click(AskLogoReqDlg::SendButton);
    ASSERT_TRUE(sent());
    EXPECT_EQ(m_dialog->countryCode(), QStringLiteral("GB"));
    EXPECT_EQ(m_dialog->operatorCode(), QStringLiteral("234 10"));
    EXPECT_EQ(m_dialog->brand(), QStringLiteral("Sony Ericsson"));
}

// The network of an operator logo file picks the operator whose "MCC MNC" code it is.
TEST_F(AskLogoReqDlgTest, APreselectedNetworkChoosesItsCountryAndOperator)
{
    const struct {
        const char *mcc;
        const char *mnc;
        const char *country;
        const char *operatorCode;
    } cases[] = {
        {"234", "10", "GB", "234 10"},
        {"244", "14", "AX", "244 14"},
        {"234", "99", "AX", "244 14"}, // no such operator: the first entries, as without one
        {"234", "010", "AX", "244 14"}, // another network than 234 10
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mnc);
        open(QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/dialogs/fixtures/gsm.xml"),
             NetworkCode{QString::fromLatin1(c.mcc), QString::fromLatin1(c.mnc)});
        // No list is touched before Send, so the codes can come only from the preselection or from
        // the entries the dialog opens with.
        click(AskLogoReqDlg::SendButton);
        ASSERT_TRUE(sent());
        EXPECT_EQ(m_dialog->countryCode(), QString::fromUtf8(c.country));
        EXPECT_EQ(m_dialog->operatorCode(), QString::fromUtf8(c.operatorCode));
    }
}

// An operator logo carries an MNC of 2 digits: an operator with 3 is refused on Send, named
// with its code, and stays in the list.
TEST_F(AskLogoReqDlgTest, AnOperatorWithAThreeDigitNetworkCodeIsRefusedForALogo)
{
    const QString gsmXml = QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/dialogs/fixtures/gsm_three_digit_mnc.xml");
    // An entry whose name already holds its code, such as AT&T (310 410), is quoted as it stands,
    // while T-Mobile gets "(network 310 260)" added. The second case names no operator and relies
    // on the one already selected.
    const struct {
        std::optional<NetworkCode> preselected;
        const char *operatorName;
        QString message;
    } cases[] = {
        {std::nullopt, "T-Mobile",
         QStringLiteral("T-Mobile (network 310 260) cannot get an operator logo: its network code (MNC) 260 has 3 "
                        "digits, and an operator logo carries 2.")},
        {NetworkCode{QStringLiteral("310"), QStringLiteral("410")}, nullptr,
         QStringLiteral("AT&T (310 410) cannot get an operator logo: its network code (MNC) 410 has 3 digits, and an "
                        "operator logo carries 2.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Calls from earlier rounds stay recorded, so each round counts from here: the first
        // expects 0 + 1 calls, the second 1 + 1.
        const qsizetype before = m_responder.calls().size();
        open(gsmXml, c.preselected);
        choose(AskLogoReqDlg::CountryList, QStringLiteral("United States"));
        if (c.operatorName)
            choose(AskLogoReqDlg::OperatorList, QString::fromLatin1(c.operatorName));
        click(AskLogoReqDlg::SendButton);

        ASSERT_EQ(m_responder.calls().size(), before + 1);
        const MsgBoxRequest request = m_responder.calls().last().request;
        EXPECT_EQ(request.heading, QStringLiteral("Operator Logo Sending Error"));
        EXPECT_EQ(request.message, c.message);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), m_dialog->control(AskLogoReqDlg::OperatorList));
        // A refused Send must not leave a code behind that a caller could take for an accepted
        // one.
        EXPECT_TRUE(m_dialog->operatorCode().isEmpty());
        EXPECT_EQ(joined(entries(list(AskLogoReqDlg::OperatorList))), "AT&T (310 410)|T-Mobile");
    }
    // The dialog that has just refused can still send: the operator selected for this country is
    // 234 15, whose MNC has 2 digits.
    choose(AskLogoReqDlg::CountryList, QStringLiteral("United Kingdom"));
    click(AskLogoReqDlg::SendButton);
    ASSERT_TRUE(sent());
    EXPECT_EQ(m_dialog->operatorCode(), QStringLiteral("234 15"));
}

TEST_F(AskLogoReqDlgTest, ChoosingTheSameCountryAgainKeepsTheOperatorChoice)
{
    open();
    choose(AskLogoReqDlg::CountryList, QStringLiteral("pakistan"));
    choose(AskLogoReqDlg::OperatorList, QStringLiteral("Ufone"));
    choose(AskLogoReqDlg::CountryList, QStringLiteral("pakistan")); // the drop-down closed on it again
    // The dialog is told of the country a second time here. Refilling the operators on that signal
    // would select the first entry and lose the user's choice.
    EXPECT_EQ(list(AskLogoReqDlg::OperatorList)->currentText(), QStringLiteral("Ufone"));
    click(AskLogoReqDlg::SendButton);
    ASSERT_TRUE(sent());
    // Codes come from gsm.xml as they are and need not look like GB or 234 10; here they differ
    // from the shown names only in spelling.
    EXPECT_EQ(m_dialog->countryCode(), QStringLiteral("Pakistan"));
    EXPECT_EQ(m_dialog->operatorCode(), QStringLiteral("U-Fone"));
}

TEST_F(AskLogoReqDlgTest, CountriesWithOneCodeShowTheOperatorsOfTheFirstInTheFile)
{
    open();
    choose(AskLogoReqDlg::CountryList, QStringLiteral("Great Britain"));
    // Operators go by the country's code, not by the entry picked, so Great Britain shows the same
    // three as United Kingdom.
    EXPECT_EQ(joined(entries(list(AskLogoReqDlg::OperatorList))), "EE|O2|Vodafone");
}

TEST_F(AskLogoReqDlgTest, RefusesToSendWithoutACountryOrAnOperator)
{
    struct Case {
        const char *name;
        QString gsmXml;
        bool clearOperator;
        int focused;
        QString message;
    };
    // An empty path leaves the installation without a gsm.xml, and the truncated one cannot be
    // used. Both give an empty country list, and Send then complains about the country before it
    // looks at the operator.
    const Case cases[] = {
        {"no gsm.xml", QString(), false, AskLogoReqDlg::CountryList,
         QStringLiteral("Please specify the country of recipient of this message.")},
        {"unusable gsm.xml", QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/oplist/fixtures/truncated.xml"), false,
         AskLogoReqDlg::CountryList, QStringLiteral("Please specify the country of recipient of this message.")},
        {"no operator chosen", QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/dialogs/fixtures/gsm.xml"), true,
         AskLogoReqDlg::OperatorList, QStringLiteral("Please specify the mobile operator of recipient of this message.")},
    };
    for (const Case &c : cases) {
        const qsizetype before = m_responder.calls().size();
        open(c.gsmXml);
        if (c.clearOperator)
            list(AskLogoReqDlg::OperatorList)->setCurrentIndex(-1);
        else
            EXPECT_EQ(list(AskLogoReqDlg::CountryList)->count(), 0) << c.name;
        // The focus starts on a list that no case expects, so the check below shows that the
        // refusal moved it.
        m_dialog->control(AskLogoReqDlg::BrandList)->setFocus();
        click(AskLogoReqDlg::SendButton);
        ASSERT_EQ(m_responder.calls().size(), before + 1) << c.name;
        const MsgBoxRequest request = m_responder.calls().last().request;
        EXPECT_EQ(request.title, QStringLiteral("Vantiro Send Message Manager")) << c.name;
        EXPECT_EQ(request.heading, QStringLiteral("Operator Logo Sending Error")) << c.name;
        EXPECT_EQ(request.message, c.message) << c.name;
        EXPECT_EQ(request.buttons, 150) << c.name;
        EXPECT_EQ(request.picture, 101) << c.name;
        EXPECT_TRUE(m_dialog->isVisible()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), m_dialog->control(c.focused)) << c.name;
        EXPECT_TRUE(m_dialog->countryCode().isEmpty()) << c.name;
    }
}

TEST_F(AskLogoReqDlgTest, EnterActsOnTheFocusedControlOnly)
{
    open();
    // A QDialog normally hands Enter to its default button, whichever control has the focus. Here
    // that would send the logo while the user is still in a list.
    for (int id : {AskLogoReqDlg::CountryList, AskLogoReqDlg::OperatorList, AskLogoReqDlg::BrandList}) {
        pressEnterOn(id);
        EXPECT_TRUE(m_dialog->isVisible()) << id;
    }
    EXPECT_TRUE(m_responder.calls().isEmpty());
    pressEnterOn(AskLogoReqDlg::SendButton);
    EXPECT_TRUE(sent());
    EXPECT_EQ(m_dialog->operatorCode(), QStringLiteral("244 14"));

    // Sending closed the first dialog, so Cancel needs a new one.
    open();
    pressEnterOn(AskLogoReqDlg::CancelButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}

TEST_F(AskLogoReqDlgTest, CancelEscapeAndTheCloseBoxTakeNothing)
{
    enum Way { Cancel, Escape, CloseBox };
    for (Way way : {Cancel, Escape, CloseBox}) {
        open();
        if (way == Cancel)
            click(AskLogoReqDlg::CancelButton);
        else if (way == Escape)
            QTest::keyClick(m_dialog->control(AskLogoReqDlg::CountryList), Qt::Key_Escape);
        else
            m_dialog->close();
        EXPECT_FALSE(m_dialog->isVisible()) << way;
        EXPECT_EQ(m_dialog->result(), QDialog::Rejected) << way;
        // A country and an operator are already selected when the dialog opens, yet both codes
        // stay empty: they are taken on Send, not when a list changes.
        EXPECT_TRUE(m_dialog->countryCode().isEmpty()) << way;
        EXPECT_TRUE(m_dialog->operatorCode().isEmpty()) << way;
    }
    EXPECT_TRUE(m_responder.calls().isEmpty());
}

TEST_F(AskLogoReqDlgTest, EveryTabStopShowsTheFocusAndEveryMnemonicActs)
{
    open();
    KeyboardWalk walk(m_dialog.get());
    // Without this, a walk that found no controls would pass the focus check below.
    EXPECT_GE(walk.tabOrder().size(), 3);
    const QStringList unseen = walk.withoutVisibleFocus();
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QStringLiteral(", ")).toStdString();
    // The mnemonics are tried on dialogs made by this function, so one that sends or cancels does
    // not close m_dialog.
    const QStringList faults = KeyboardWalk::mnemonicFaults([] {
        auto dialog = std::make_shared<AskLogoReqDlg>();
        dialog->show();
        return dialog;
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
