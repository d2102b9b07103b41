/*
 * Builds the four-box token form and turns what is typed into one hyphenated token. Edits and
 * Submit both go through takeParts, which copies the boxes into m_parts, so the checks that follow
 * work on that copy and not on the widgets. Submit then keeps a fixed order: refuse empty parts,
 * join, redeem, and accept only on success.
 */
#include "wizard/VoucherDlg.h"

#include "resources/ButtonSkin.h"
#include "wizard/VoucherRedeemer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Listed in reading order because the ids have a gap: 1009 is Submit, so part 4 is 1010 and not
// kPart1Id + 3.
constexpr int kPartIds[] = {CVoucherDlg::kPart1Id, CVoucherDlg::kPart2Id, CVoucherDlg::kPart3Id,
                            CVoucherDlg::kPart4Id};

DialogLayout voucherLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("Clickatell Gateway Plugin");
    layout.width = 226;
    layout.height = 72;
    layout.controls = {
        ControlEntry{-1, ControlKind::StaticText,
                     QStringLiteral("Please, Enter the token number and press \"Submit\""), 10, 8, 206, 9},
        ControlEntry{CVoucherDlg::kPart1Id, ControlKind::Edit, {}, 20, 24, 38, 12, Centred},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("-"), 60, 26, 8, 9, Centred},
        ControlEntry{CVoucherDlg::kPart2Id, ControlKind::Edit, {}, 70, 24, 38, 12, Centred},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("-"), 110, 26, 8, 9, Centred},
        ControlEntry{CVoucherDlg::kPart3Id, ControlKind::Edit, {}, 120, 24, 38, 12, Centred},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("-"), 160, 26, 8, 9, Centred},
        ControlEntry{CVoucherDlg::kPart4Id, ControlKind::Edit, {}, 168, 24, 38, 12, Centred},
        ControlEntry{CVoucherDlg::kSubmitId, ControlKind::PictureButton, QStringLiteral("Submit"), 56, 48, 54, 15,
                     DefaultButton},
        ControlEntry{CVoucherDlg::kCancelId, ControlKind::PictureButton, QStringLiteral("Cancel"), 116, 48, 54, 15},
    };
    return layout;
}

} // namespace

CVoucherDlg::CVoucherDlg(VoucherRedeemer &redeemer, QWidget *parent)
    : QDialog(parent)
    , m_redeemer(redeemer)
    , m_msgBox(this, MsgBoxLayout::Wizard)
{
    m_template.build(this, voucherLayout());
    for (int i = 0; i < 4; ++i) {
        QLineEdit *box = part(i);
        // An empty box also passes this pattern, so onSubmit has to test for emptiness itself.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        if (i >= 2)
            box->setMaxLength(kLimitedPartLength);
        // The last box has no successor; connecting it too would make onPartEdited index past the
        // end of kPartIds.
        if (i < 3)
            connect(box, &QLineEdit::textChanged, this, [this, i] { onPartEdited(i); });
    }
    ButtonSkin::apply(m_template, {kSubmitId, kCancelId});
    connect(m_template.control<QAbstractButton>(kSubmitId), &QAbstractButton::clicked, this, &CVoucherDlg::onSubmit);
    connect(m_template.control<QAbstractButton>(kCancelId), &QAbstractButton::clicked, this, &QDialog::reject);
}

QLineEdit *CVoucherDlg::part(int index) const
{
    return m_template.control<QLineEdit>(kPartIds[index]);
}

void CVoucherDlg::takeParts()
{
    for (int i = 0; i < 4; ++i)
        m_parts[i] = part(i)->text();
}

void CVoucherDlg::onPartEdited(int index)
{
    takeParts();
    // The test is for exactly 4, so a fifth digit in box 1 or 2 leaves the focus alone, while
    // deleting back from 5 to 4 moves it on.
    if (m_parts[index].size() == kLimitedPartLength)
        part(index + 1)->setFocus();
}

void CVoucherDlg::onSubmit()
{
    takeParts();
    for (const QString &text : m_parts) {
        if (text.isEmpty()) {
            m_msgBox.Show(QStringLiteral("Clickatell Configuration Wizard"), QStringLiteral("Clickatell Voucher Entry Error"),
                          QStringLiteral("Please fill in all fields and than press Submit button"), MsgBoxButtons::Ok,
                          MsgBoxPicture::Warning);
            return;
        }
    }
    // Parts 1234, 5678, 9012 and 3456 become 1234-5678-9012-3456. The token is set before
    // redeeming, so token() returns it even when RedeemVoucher fails and the dialog stays open.
    m_token = QStringList(std::begin(m_parts), std::end(m_parts)).join(QLatin1Char('-'));
    if (m_redeemer.RedeemVoucher(m_token))
        accept();
}
