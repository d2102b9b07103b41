// The voucher dialog: typing moves on, Submit joins the parts and hands them on.

#include "wizard/VoucherDlg.h"

#include "tests/support/RecordingResponder.h"
#include "wizard/VoucherRedeemer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScriptedRedeemer : public VoucherRedeemer
{
public:
    bool RedeemVoucher(const QString &token) override
    {
        tokens << token;
        return answer;
    }
    QStringList tokens;
    bool answer = true;
};

constexpr int kParts[] = {CVoucherDlg::kPart1Id, CVoucherDlg::kPart2Id, CVoucherDlg::kPart3Id, CVoucherDlg::kPart4Id};

class VoucherDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    QLineEdit *part(int index) const { return qobject_cast<QLineEdit *>(m_dialog.control(kParts[index])); }
    void submit() const { qobject_cast<QAbstractButton *>(m_dialog.control(CVoucherDlg::kSubmitId))->click(); }
    void typeParts(const QStringList &parts) const
    {
        for (int i = 0; i < 4; ++i) {
            part(i)->clear();
            QTest::keyClicks(part(i), parts[i]);
        }
    }

    RecordingResponder m_responder;
    ScriptedRedeemer m_redeemer;
    CVoucherDlg m_dialog{m_redeemer};
};

} // namespace

TEST_F(VoucherDlgTest, FourCharactersMoveTheFocusToTheNextBox)
{
    part(0)->setFocus();
    QTest::keyClicks(part(0), QStringLiteral("123"));
    EXPECT_EQ(QApplication::focusWidget(), part(0));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234").mid(i == 0 ? 3 : 0));
        EXPECT_EQ(QApplication::focusWidget(), part(i + 1)) << i;
    }
    QTest::keyClicks(part(3), QStringLiteral("12345a"));
    EXPECT_EQ(part(3)->text(), QStringLiteral("1234"));
    EXPECT_EQ(QApplication::focusWidget(), part(3));
}

TEST_F(VoucherDlgTest, SubmitJoinsThePartsAsTypedWithHyphens)
{
    typeParts({QStringLiteral("123456"), QStringLiteral("22"), QStringLiteral("33339"), QStringLiteral("4x4")});
    EXPECT_EQ(part(2)->text(), QStringLiteral("3333"));
    EXPECT_EQ(part(3)->text(), QStringLiteral("44"));
    submit();
    EXPECT_EQ(m_redeemer.tokens, QStringList{QStringLiteral("123456-22-3333-44")});
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_responder.calls().isEmpty());
}

TEST_F(VoucherDlgTest, AnEmptyPartIsReportedAndNothingIsSent)
{
    for (int empty = 0; empty < 4; ++empty) {
        QStringList parts(4, QStringLiteral("1111"));
        parts[empty].clear();
        typeParts(parts);
        submit();
    }
    EXPECT_TRUE(m_redeemer.tokens.isEmpty());
    ASSERT_EQ(m_responder.calls().size(), 4);
    const MsgBoxRequest request = m_responder.calls()[0].request;
    EXPECT_EQ(request.title, QStringLiteral("Clickatell Configuration Wizard"));
    EXPECT_EQ(request.heading, QStringLiteral("Clickatell Voucher Entry Error"));
    EXPECT_EQ(request.message, QStringLiteral("Please fill in all fields and than press Submit button"));
    EXPECT_EQ(request.buttons, 150);
    EXPECT_EQ(request.picture, 104);
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(VoucherDlgTest, ARefusedVoucherKeepsTheDialogOpenWithThePartsAsTyped)
{
    m_redeemer.answer = false;
    typeParts({QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("3333"), QStringLiteral("4444")});
    submit();
    EXPECT_EQ(m_redeemer.tokens.size(), 1);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(part(1)->text(), QStringLiteral("2222"));
}
