/*
 * Adds the message box and its counter to the common send dialog. Typed text flows from the edit
 * into m_message, which the counter, the cost draft and the final record all read, so m_message
 * has to be refreshed before they are used.
 */
#include "messaging/dialogs/SendTextDlg.h"

#include "messaging/dialogs/SendDialogLayout.h"
#include "messaging/dialogs/TextEditLimit.h"
#include "messaging/dialogs/TypedText.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

DialogLayout sendTextLayout()
{
    using namespace ControlStyle;
    DialogLayout layout = SendDialogLayout::withCommonControls(QStringLiteral("Send New Message"));
    layout.controls += {
        {0, ControlKind::StaticText, QStringLiteral("Enter your message here"), 7, 70, 120, 8},
        {CSendTextDlg::Counter, ControlKind::StaticText, QString(), 135, 70, 120, 8, RightAligned},
        {CSendTextDlg::MessageEdit, ControlKind::MultiLineEdit, QString(), 7, 80, 248, 31, VScroll},
    };
    SendDialogLayout::addButtons(layout);
    SendDialogLayout::addOutboxRows(layout);
    return layout;
}

} // namespace

CSendTextDlg::CSendTextDlg(const Seams &seams, QWidget *parent)
    : CSendMsgDlgBase(seams, sendTextLayout(), parent)
{
    auto *edit = dialogTemplate().control<QTextEdit>(MessageEdit);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextEditLimit::attach(edit, kMaxLength);
    connect(edit, &QTextEdit::textChanged, this, &CSendTextDlg::onMessageChanged);
}

void CSendTextDlg::prepareOpening()
{
    setWindowTitle(QStringLiteral("Send Text SMS..."));
}

void CSendTextDlg::takeBoxes()
{
    CSendMsgDlgBase::takeBoxes();
    m_message = TypedText::of(dialogTemplate().control<QTextEdit>(MessageEdit));
}

void CSendTextDlg::showValues()
{
    CSendMsgDlgBase::showValues();
    auto *edit = dialogTemplate().control<QTextEdit>(MessageEdit);
    // Setting the text again would put the cursor back at the start and clear the undo history, so
    // it is done only when the text differs. The blocker keeps onMessageChanged from running for
    // text that came from the dialog itself.
    if (TypedText::of(edit) != m_message) {
        const QSignalBlocker quiet(edit);
        edit->setPlainText(m_message);
    }
    showCounter();
}

void CSendTextDlg::onMessageChanged()
{
    // Comes first, as the counter and the cost both read m_message.
    takeBoxes();
    showCounter();
    showCost();
}

void CSendTextDlg::showCounter()
{
    // A line break counts twice: "ab", a break and "c" show as 5 / 160.
    dialogTemplate().control<QLabel>(Counter)->setText(
        QStringLiteral("Characters Typed : %1 / %2").arg(TextEditLimit::length(m_message)).arg(kMaxLength));
}

bool CSendTextDlg::completeRecord()
{
    CSendMsgData &record = mutableRecord();
    record.payload = m_message;
    record.kind = CSendMsgData::Kind::TextSms;
    return true;
}

CSendMsgData CSendTextDlg::draft() const
{
    CSendMsgData record;
    record.payload = m_message;
    record.kind = CSendMsgData::Kind::TextSms;
    return record;
}
