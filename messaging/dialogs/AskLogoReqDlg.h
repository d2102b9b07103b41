#pragma once

#include "bitmap/NetworkCode.h"
#include "messaging/oplist/GSMOpList.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"

#include <QDialog>

#include <optional>

class QComboBox;

// "Specify Recipient Information - Vantiro", the recipient information dialog: asks, before an operator logo is
// sent, for the country and the mobile operator of its recipients. The choices come from
// the installation's gsm.xml, read when the dialog opens; each list shows its entries in
// alphabetical order and opens with its first entry chosen.
//
// Use: construct, setRecipients() with the cleaned numbers, exec(). QDialog::Accepted means
// Send: countryCode() and operatorCode() are then the codes of the chosen country and
// operator (the message's country and network codes) and brand() the chosen handset
// brand. An operator whose code is a network with an MNC of 3 digits, which no operator
// logo carries, is refused on Send with the reason; it stays in the list all the same. After QDialog::Rejected (Cancel, Esc, closing) all three are empty. One dialog
// serves one choice. Enter acts as a click of the focused control (EnterKeyRule): on Send
// it sends, on Cancel it cancels, on a list it does nothing.
class AskLogoReqDlg : public QDialog
{
    Q_OBJECT

public:
    // The control ids of the template.
    enum ControlId : int {
        SendButton = 1,
        CancelButton = 2,
        CountryList = 251,
        OperatorList = 252,
        BrandList = 253,
        RecipientsLabel = 254,
    };

    explicit AskLogoReqDlg(QWidget *parent = nullptr);

    // The numbers shown read-only at the top.
    void setRecipients(const QString &recipients);
    // The operator chosen, with its country, when the dialog opens: the first whose code
    // ("MCC MNC") is this network, digit for digit ("234 015" is not "234 15"). A network
    // the list lacks leaves the first country and operator chosen.
    void preselect(const NetworkCode &network);

    QString countryCode() const { return m_countryCode; }
    QString operatorCode() const { return m_operatorCode; }
    QString brand() const { return m_brand; }

    // The control with this id, or nullptr.
    QWidget *control(int id) const { return m_template.widget(id); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare();
    void countryChanged();
    void fillOperators();
    // Chooses the preselected network's country and operator; false when no operator has it.
    bool selectNetwork();
    bool isPreselected(const QString &operatorCode) const;
    void send();
    void refuse(const QString &message, QWidget *focus);
    QComboBox *combo(int id) const;

    CDialogTemplate m_template;
    std::optional<NetworkCode> m_preselected;
    GSMOpList m_list;
    CMsgBoxDlg m_msgBox{this};
    QString m_lastCountryText;
    QString m_countryCode;
    QString m_operatorCode;
    QString m_brand;
    bool m_prepared = false;
};
