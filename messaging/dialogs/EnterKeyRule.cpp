/*
 * One event filter, set on a dialog and the widgets it holds, turns Return and keypad Enter into a
 * click of the focused button. install() has to run after the controls are built, because a widget
 * added later gets no filter.
 */
#include "messaging/dialogs/EnterKeyRule.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

EnterKeyRule::EnterKeyRule(QDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
}

void EnterKeyRule::install(QDialog *dialog)
{
    auto *rule = new EnterKeyRule(dialog);
    dialog->installEventFilter(rule);
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        child->installEventFilter(rule);
        if (auto *button = qobject_cast<QPushButton *>(child)) {
            // With a default button left, QDialog would press it on Enter wherever the focus is.
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
}

bool EnterKeyRule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Popups (a drop-down list's choices) are windows of their own and keep their Enter.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_dialog)
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(m_dialog->focusWidget()); button && button->isEnabled())
        button->click();
    // The key is consumed even when nothing was clicked, so neither a disabled button nor an edit
    // passes it on.
    return true;
}
