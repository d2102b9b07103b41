#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>

// "Enter Picture Message Text", the picture message text dialog: the text that travels with a picture message,
// at most 120 characters, with a running count. Made afresh for every picture message, so
// it always starts with the default text. OK takes the text (possibly empty); Cancel ends
// with Rejected. Enter acts on the focused control only: in the text box it does nothing.
class CPictureTextDlg : public QDialog
{
    Q_OBJECT
public:
    enum ControlId : int {
        OkButton = 1,
        CancelButton = 2,
        TextEdit = 1084,
        Counter = 1085,
    };

    static constexpr int kMaxLength = 120;
    static const QString kDefaultText;

    explicit CPictureTextDlg(QWidget *parent = nullptr);

    // The text as OK took it; the default text until then.
    QString text() const { return m_text; }
    QWidget *control(int id) const { return m_template.widget(id); }

private:
    void takeText();

    CDialogTemplate m_template;
    QString m_text;
};
