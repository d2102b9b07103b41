#pragma once

#include <QObject>

class QWidget;

// The keyboard rules of the platform's dialogs that Qt's own handling lacks, for the
// controls of a dialog template:
// - Alt + the letter of a group box moves the focus into the group: to its checked radio
//   button, else to its first control;
// - where a control and a menu of the window's menu bar share a letter, the menu wins;
//   controls that share a letter with each other take the focus in turn (Qt's own rule);
// - Tab into a group of radio buttons lands on the checked one;
// - Tab into a read-only text box selects its text, so that the focus shows; the selection
//   goes when the focus moves on within the window.
class DialogKeyboard : public QObject
{
    Q_OBJECT
public:
    // The rules for this control, a child of a dialog; they last as long as the dialog.
    static void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogKeyboard(QWidget *dialog);

    static bool openSharedMenu(QWidget *control, const QKeySequence &key);
    static void focusGroup(QWidget *group);
    static void focusCheckedRadio(QWidget *radio);
    static void selectReadOnlyText(QWidget *edit, bool select);
};
