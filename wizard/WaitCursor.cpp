/*
 * Sets or removes Qt's application-wide override cursor, which stacks, so calls must pair up.
 */
#include "wizard/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

void WaitCursor::show(bool busy)
{
    if (!qGuiApp)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
