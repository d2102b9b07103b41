#pragma once

#include "widgets/DialogTemplate.h"
#include "shared/msgbox/MsgBoxRequest.h"

#include <QDialog>
#include <QImage>

class CPictureButton;
class QTextEdit;

// The message box's window: the face picture with the figure of the picture
// code, the bold heading on the teal strip, the white message on the dark panel pushed down
// by blank padding when it is short, and one or two picture buttons by the buttons code.
// The dialog's result is 1 for the first button and 2 for the second, for Esc and for
// closing the window.
class CMsgBoxWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kFirstButtonId = 1;
    static constexpr int kSecondButtonId = 2;
    static constexpr int kMessageId = 1015;
    static constexpr int kHeadingId = 1014;
    static constexpr int kPadBlanks = 58;
    static constexpr QPoint kFigurePlace{198, 52};
    static constexpr QPoint kSingleButtonPlace{100, 168};

    explicit CMsgBoxWindow(const MsgBoxRequest &request, QWidget *parent = nullptr);

    // The controls of the template, found by id.
    const CDialogTemplate &controls() const { return m_template; }
    // Lines the message takes in the message field with the field's own word wrapping.
    int messageLines() const;

    // The figure's bitmap for a picture code, 0 for codes that show none.
    static int figureBitmap(int picture);
    // How many pads of blanks go before a message of this many lines.
    static int padCount(int lines);

    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static DialogLayout layoutFor(MsgBoxLayout layout);
    void skinButtons();
    void setUpHeading(const QString &heading);
    void setUpMessage(const QString &message);
    void arrangeButtons(int buttons);

    CDialogTemplate m_template;
    QTextEdit *m_heading = nullptr;
    QTextEdit *m_message = nullptr;
    CPictureButton *m_first = nullptr;
    CPictureButton *m_second = nullptr;
    QImage m_face;
    QImage m_figure;
};
