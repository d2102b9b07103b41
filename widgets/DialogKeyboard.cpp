/*
 * Adds keyboard behaviour to dialog controls through an event filter. Watched controls with the
 * same parent share one filter object, made when the first of them is watched. The filter looks at
 * shortcut and focus events before the control does; it swallows only a shortcut it has acted on,
 * so focus events still reach the widget's own code.
 */
#include "widgets/DialogKeyboard.h"

#include <QAction>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTextEdit>

namespace {

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

bool canTakeFocus(const QWidget *widget)
{
    // isVisibleTo asks whether the widget would show once its window does, so this also works
    // before the window is on screen.
    return widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() && widget->isVisibleTo(widget->window());
}

} // namespace

DialogKeyboard::DialogKeyboard(QWidget *dialog)
    : QObject(dialog)
{
}

void DialogKeyboard::watch(QWidget *control)
{
    QWidget *dialog = control->parentWidget() ? control->parentWidget() : control;
    // Only direct children are searched, so the filter of a nested host is not picked up by
    // mistake.
    auto *rules = dialog->findChild<DialogKeyboard *>(QString(), Qt::FindDirectChildrenOnly);
    if (!rules)
        rules = new DialogKeyboard(dialog);
    control->installEventFilter(rules);
}

bool DialogKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::Shortcut: {
        const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
        if (openSharedMenu(control, key))
            return true;
        auto *group = qobject_cast<QGroupBox *>(control);
        // A checkable group box takes the focus itself, so its shortcut is left to Qt.
        if (group && !group->isCheckable()) {
            focusGroup(group);
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (isKeyboardReason(static_cast<QFocusEvent *>(event)->reason())) {
            focusCheckedRadio(control);
            selectReadOnlyText(control, true);
        }
        return false;
    case QEvent::FocusOut: {
        // A context menu or another window taking the focus keeps the selection.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            selectReadOnlyText(control, false);
        return false;
    }
    default:
        return false;
    }
}

bool DialogKeyboard::openSharedMenu(QWidget *control, const QKeySequence &key)
{
    auto *bar = control->window()->findChild<QMenuBar *>();
    if (!bar || !bar->isVisibleTo(control->window()))
        return false;
    for (QAction *menu : bar->actions()) {
        // mnemonic turns "&File" into Alt+F, the same form as the key of the shortcut event.
        if (menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == key) {
            bar->setActiveAction(menu);
            return true;
        }
    }
    return false;
}

// The controls of a group are its siblings drawn inside its frame, in focus order.
void DialogKeyboard::focusGroup(QWidget *group)
{
    QWidget *first = nullptr;
    // The focus chain is circular, so the walk ends on coming back to the group. It goes on past
    // the first usable control because a checked radio button further along takes precedence.
    for (QWidget *next = group->nextInFocusChain(); next && next != group; next = next->nextInFocusChain()) {
        // The two geometries can be compared only because both widgets have the same parent.
        if (next->parentWidget() != group->parentWidget() || !group->geometry().contains(next->geometry())
            || !canTakeFocus(next))
            continue;
        if (auto *radio = qobject_cast<QRadioButton *>(next); radio && radio->isChecked()) {
            first = radio;
            break;
        }
        if (!first)
            first = next;
    }
    if (first)
        first->setFocus(Qt::ShortcutFocusReason);
}

void DialogKeyboard::focusCheckedRadio(QWidget *radio)
{
    auto *button = qobject_cast<QRadioButton *>(radio);
    // Stopping at a checked button also ends the recursion: the setFocus below sends the sibling's
    // FocusIn through this filter again.
    if (!button || button->isChecked() || !button->autoExclusive() || !button->parentWidget())
        return;
    for (QRadioButton *sibling : button->parentWidget()->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling->autoExclusive() && sibling->isChecked() && canTakeFocus(sibling)) {
            sibling->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DialogKeyboard::selectReadOnlyText(QWidget *edit, bool select)
{
    auto *text = qobject_cast<QTextEdit *>(edit);
    if (!text || !text->isReadOnly())
        return;
    QTextCursor cursor = text->textCursor();
    if (select)
        cursor.select(QTextCursor::Document);
    else
        cursor.clearSelection();
    // textCursor() gave a copy, so the selection shows only once the cursor is set back.
    text->setTextCursor(cursor);
}
