#pragma once

#include "widgets/DialogLayout.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

// Turns a dialog template (a table of controls in dialog units) into child widgets of a
// host at the converted pixel positions, and finds them again by id.
//
// The host keeps ownership of every widget (Qt parent); the template only remembers them,
// so it must not outlive its host.
class CDialogTemplate
{
public:
    // Creates the controls of layout as children of host and, when the layout gives them,
    // sets the host's title and fixes its client size. The host's font becomes the
    // dialog font (sans-serif, 8 point). Returns false, with errorString() set and no
    // widget created, when a positive id appears twice or a size is negative.
    bool build(QWidget *host, const DialogLayout &layout);

    // The widget of the control with this id, or nullptr when there is none.
    QWidget *widget(int id) const;

    // The control with this id as a T, or nullptr when there is none or it is no T.
    template <class T>
    T *control(int id) const
    {
        return qobject_cast<T *>(widget(id));
    }

    QString errorString() const { return m_error; }

    // The object name of the control with this id ("control" and the id), which tests and
    // the keyboard handling find controls by; controls a dialog makes outside its template
    // take theirs from here too.
    static QString objectName(int id);

    // The id in a control's object name, or 0 when widget is null or named otherwise.
    static int idOf(const QWidget *widget);

    // The font of every template: "MS Sans Serif" 8 point mapped to the desktop's
    // sans-serif at the same size.
    static QFont dialogFont();

private:
    bool check(const DialogLayout &layout);
    QWidget *create(QWidget *host, const ControlEntry &control) const;

    QHash<int, QWidget *> m_controls;
    QString m_error;
};
