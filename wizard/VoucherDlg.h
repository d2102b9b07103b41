#pragma once

#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class VoucherRedeemer;

// The voucher dialog ("Clickatell Gateway Plugin"): the voucher token typed in four digit boxes.
// A box that reaches 4 characters passes the focus on; Submit joins the four parts with
// hyphens and hands the token to the redeemer, closing only when it was redeemed. The
// parts stay as typed when the dialog is opened again.
class CVoucherDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPart1Id = 1006;
    static constexpr int kPart2Id = 1007;
    static constexpr int kPart3Id = 1008;
    static constexpr int kPart4Id = 1010;
    static constexpr int kSubmitId = 1009;
    static constexpr int kCancelId = 2;
    // The boxes that stop at this many characters (the first two take any number).
    static constexpr int kLimitedPartLength = 4;

    // redeemer must outlive the dialog.
    explicit CVoucherDlg(VoucherRedeemer &redeemer, QWidget *parent = nullptr);

    QWidget *control(int id) const { return m_template.widget(id); }
    // The token of the last Submit with four parts.
    QString token() const { return m_token; }

private:
    QLineEdit *part(int index) const;
    void takeParts();
    void onPartEdited(int index);
    void onSubmit();

    VoucherRedeemer &m_redeemer;
    CDialogTemplate m_template;
    CMsgBoxDlg m_msgBox;
    QString m_parts[4];
    QString m_token;
};
