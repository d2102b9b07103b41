// A picture of the recipient dialog for people to look at, over the generated gsm.xml with
// a United Kingdom operator chosen, written below the build tree's screenshots/ folder.

#include "messaging/dialogs/AskLogoReqDlg.h"

#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"
#include "tests/messaging/dialogs/RecipientInstallation.h"

#include <QComboBox>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(RecipientScreenshotTest, WritesTheDialogWithAUnitedKingdomOperator)
{
    ProgramStyle::apply();
    DialogColours::apply();
    const RecipientInstallation installation(QStringLiteral(VANTIRO_STAGE_DIR "/gsm.xml"));
    AskLogoReqDlg dialog;
    dialog.setRecipients(QStringLiteral("447700900123,447700900456"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *country = qobject_cast<QComboBox *>(dialog.control(AskLogoReqDlg::CountryList));
    country->setCurrentIndex(country->findText(QStringLiteral("United Kingdom")));
    ASSERT_EQ(country->currentText(), QStringLiteral("United Kingdom"));

    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog.grab().toImage().save(dir + QStringLiteral("/recipient_dialog.png")));
}
