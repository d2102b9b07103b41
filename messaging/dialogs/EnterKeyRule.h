#pragma once

#include <QObject>

class QDialog;

// Enter in the messaging dialogs never ends a dialog by itself: it acts as a click of the
// control that has the keyboard focus. On a button (Send, OK, Cancel, SMS Carrier) that
// button is pressed; on an edit or a list nothing happens, and a multi-line edit gets no
// line break. Escape is left to the dialog (it cancels).
class EnterKeyRule : public QObject
{
    Q_OBJECT
public:
    // Applies the rule to dialog and every widget it holds now; the rule is dialog's child.
    static void install(QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterKeyRule(QDialog *dialog);

    QDialog *m_dialog;
};
