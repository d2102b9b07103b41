#pragma once

#include "messaging/dialogs/SendMsgDlgBase.h"

// "Send Text SMS...", the text message dialog: writes and sends a plain text SMS of at most 160
// characters (a line break counts as two) with a running count. Every change of the
// message takes in all the boxes, so the message and the recipients typed so far come back
// at the next opening, after Cancel too; the sender is read from Config.xml again. The
// message is not examined: an empty one is sent as well.
class CSendTextDlg : public CSendMsgDlgBase
{
    Q_OBJECT
public:
    enum ControlId : int {
        MessageEdit = 1087,
        Counter = 1094,
    };

    static constexpr int kMaxLength = 160;

    explicit CSendTextDlg(const Seams &seams, QWidget *parent = nullptr);

    QString message() const { return m_message; }

protected:
    void prepareOpening() override;
    void takeBoxes() override;
    void showValues() override;
    bool completeRecord() override;
    CSendMsgData draft() const override;

private:
    void onMessageChanged();
    void showCounter();

    QString m_message;
};
