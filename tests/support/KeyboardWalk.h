#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Keyboard use of a shown window, as a user without a mouse has it: the controls the Tab key
// visits, whether each looks different while it has the focus, and Alt + letter.
class KeyboardWalk
{
public:
    // Activates window (shown by the caller) and gives the focus to start, or keeps the
    // focus the window gave itself when start is null.
    explicit KeyboardWalk(QWidget *window, QWidget *start = nullptr);

    // Presses Tab until the focus comes back to where it started (at most 100 times) and
    // returns the controls it visited, the first one first.
    QList<QWidget *> tabOrder();
    // The controls of the Tab order that look the same with and without the focus, each
    // named by its class and text.
    QStringList withoutVisibleFocus();

    // Presses Alt + letter where the focus is now.
    void pressMnemonic(QChar letter);

    // Opens a fresh window of one kind, shown, for each letter of its controls' mnemonics
    // (buttons, check boxes, group boxes, labels with a buddy; a window without a menu bar)
    // and presses Alt + that letter: a letter of one control must click the button, or move
    // the focus into the group or to the buddy; a letter several controls share must give
    // each of them the focus in turn and click none. Returns what went otherwise.
    using WindowFactory = std::function<std::shared_ptr<QWidget>()>;
    static QStringList mnemonicFaults(const WindowFactory &open);

    // The class name and text of a widget, for messages.
    static QString describe(const QWidget *widget);

private:
    QWidget *m_window;
};
