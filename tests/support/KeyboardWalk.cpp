/*
 * Drives a shown window with synthetic key presses and judges it by where
 * QApplication::focusWidget() ends up, what a grab of the control looks like and which clicked
 * signals arrive. Constructing a KeyboardWalk activates the window, and the other members continue
 * from the focus that leaves. mnemonicFaults() first opens one window to map letters to control
 * indexes, then a new one per letter, with its own KeyboardWalk, to press it. Indexes carry over
 * between those windows, pointers do not.
 */
#include "tests/support/KeyboardWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The text whose mnemonic a control answers to, if it has one.
QString mnemonicText(const QWidget *widget)
{
    // A hidden or disabled control does not answer its mnemonic, so it must not be counted as an
    // owner of the letter.
    if (!widget->isVisibleTo(widget->window()) || !widget->isEnabled())
        return {};
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    // Without a buddy a label has no mnemonic; its ampersand is plain text.
    if (auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
        return label->text();
    return {};
}

// The letter in lower case, or a null QChar when there is none: "&Save" gives the sequence Alt+S,
// whose key is 'S', and so 's'.
QChar mnemonicLetter(const QWidget *widget)
{
    const QKeySequence key = QKeySequence::mnemonic(mnemonicText(widget));
    return key.isEmpty() ? QChar() : QChar(key[0].key()).toLower();
}

// Every control of window (not of the dialogs it owns), in a fixed order, so that the nth
// is the same control in another window of the kind.
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls = window->findChildren<QWidget *>();
    // findChildren() also descends into dialogs parented to the window; their controls report the
    // dialog as window() and are dropped here.
    controls.removeIf([window](const QWidget *control) { return control->window() != window; });
    return controls;
}

// True when the control answered its own letter as it should.
bool acted(QWidget *control, const QSignalSpy &clicks)
{
    if (qobject_cast<QAbstractButton *>(control))
        return clicks.count() > 0;
    QWidget *focus = QApplication::focusWidget();
    if (auto *label = qobject_cast<QLabel *>(control))
        return focus == label->buddy();
    // The group's members are taken to be its siblings lying over it, not its children. Both
    // geometries are relative to the parent, so they compare only when the parent is the same.
    return focus && focus != control && control->geometry().contains(focus->geometry())
           && focus->parentWidget() == control->parentWidget();
}

} // namespace

KeyboardWalk::KeyboardWalk(QWidget *window, QWidget *start)
    : m_window(window)
{
    // The focus widget belongs to the active window, so activation comes before setFocus().
    QApplication::setActiveWindow(window);
    if (start)
        start->setFocus(Qt::TabFocusReason);
}

QList<QWidget *> KeyboardWalk::tabOrder()
{
    QList<QWidget *> visited;
    QWidget *first = QApplication::focusWidget();
    if (!first)
        return visited;
    visited << first;
    // The bound ends a walk whose Tab chain never returns to first, for example one caught in a
    // loop further on.
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        visited << now;
    }
    return visited;
}

QStringList KeyboardWalk::withoutVisibleFocus()
{
    // The order is taken before the loop starts moving the focus. With nothing focused it is
    // empty, and so is the result.
    const QList<QWidget *> order = tabOrder();
    QStringList unseen;
    for (QWidget *control : order) {
        control->setFocus(Qt::TabFocusReason);
        // Many styles draw the focus frame only while the window carries this attribute, which a
        // real Tab press sets.
        m_window->setAttribute(Qt::WA_KeyboardFocusChange);
        const QImage focused = control->grab().toImage();
        // The focus elsewhere: on the next control, or, for a window of one control, nowhere.
        QWidget *other = order.size() > 1 ? order.at((order.indexOf(control) + 1) % order.size()) : nullptr;
        // With three controls the last one, index 2, passes the focus to (2 + 1) % 3 = 0, the
        // first.
        if (other)
            other->setFocus(Qt::TabFocusReason);
        else
            control->clearFocus();
        const QImage unfocused = control->grab().toImage();
        if (focused == unfocused)
            unseen << describe(control);
    }
    return unseen;
}

void KeyboardWalk::pressMnemonic(QChar letter)
{
    // With nothing focused the window itself takes the key; mnemonics work across the whole
    // window.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window;
    QTest::keyClick(target, letter.toLower().toLatin1(), Qt::AltModifier);
}

QString KeyboardWalk::describe(const QWidget *widget)
{
    const QString text = widget->property("text").toString();
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName()
           + (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + QLatin1Char('"'));
}

QStringList KeyboardWalk::mnemonicFaults(const WindowFactory &open)
{
    // Letter to control indexes: "&Save" at 2 and "&Send" at 5 give 's' the list 2, 5.
    QMap<QChar, QList<int>> owners;
    {
        const std::shared_ptr<QWidget> window = open();
        const QList<QWidget *> controls = controlsOf(window.get());
        for (int i = 0; i < controls.size(); ++i)
            if (const QChar letter = mnemonicLetter(controls.at(i)); !letter.isNull())
                owners[letter] << i;
    }
    QStringList faults;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        // A fresh window, since an earlier press may have changed or closed the last one. The
        // factory must build the same controls in the same order, or the indexes miss.
        const std::shared_ptr<QWidget> window = open();
        KeyboardWalk walk(window.get());
        const QList<QWidget *> controls = controlsOf(window.get());
        QList<QSignalSpy *> spies;
        for (int index : it.value()) {
            QWidget *control = controls.at(index);
            auto *button = qobject_cast<QAbstractButton *>(control);
            // A control that is no button gets a spy on another signal, just to keep spies.at(n)
            // in step with it.value().at(n).
            spies << (button ? new QSignalSpy(button, &QAbstractButton::clicked)
                             : new QSignalSpy(control, &QObject::objectNameChanged));
        }
        const QString where = QStringLiteral("Alt+%1 (%2)").arg(it.key(), describe(controls.at(it.value().first())));
        if (it.value().size() == 1) {
            QWidget *control = controls.at(it.value().first());
            walk.pressMnemonic(it.key());
            // A button's mnemonic clicks it as a short press does, released a moment later.
            if (!QTest::qWaitFor([&] { return acted(control, *spies.first()); }, 2000))
                faults << where + QStringLiteral(": did nothing");
        } else {
            QList<QWidget *> focused;
            // Qt moves the focus to the next owner of an ambiguous mnemonic instead of clicking,
            // so as many presses as owners reach each once. The order they come in is not checked.
            for (int press = 0; press < it.value().size(); ++press) {
                walk.pressMnemonic(it.key());
                focused << QApplication::focusWidget();
            }
            QTest::qWait(300); // long enough for a click a press might have started
            for (int n = 0; n < it.value().size(); ++n) {
                QWidget *control = controls.at(it.value().at(n));
                if (!focused.contains(control))
                    faults << where + QStringLiteral(": never gave the focus to ") + describe(control);
                if (spies.at(n)->count() > 0)
                    faults << where + QStringLiteral(": clicked ") + describe(control);
            }
        }
        // The spies have no parent, so they are freed here, while the window still exists.
        qDeleteAll(spies);
    }
    return faults;
}
