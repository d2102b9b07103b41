/*
 * Finds widgets still marked as under the mouse although the pointer is elsewhere, and sends them
 * the leave events they missed. The pointer is read once, so all widgets are judged against the
 * same point.
 */
#include "widgets/HoverReset.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QWidget>

namespace {

bool pointerOver(const QWidget *widget, const QPoint &global)
{
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
}

void leave(QWidget *widget, const QPoint &global)
{
    const QPointF local = widget->mapFromGlobal(QPointF(global));
    if (widget->testAttribute(Qt::WA_Hover)) {
        QHoverEvent hoverLeave(QEvent::HoverLeave, local, QPointF(global), local);
        QCoreApplication::sendEvent(widget, &hoverLeave);
    }
    QEvent leaveEvent(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leaveEvent);
    // settle() picks widgets by this flag, so clearing it prevents a second leave.
    widget->setAttribute(Qt::WA_UnderMouse, false);
    widget->update();
}

} // namespace

void HoverReset::settle(QWidget *root)
{
    const QPoint global = QCursor::pos();
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren leaves out root itself.
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (widget->underMouse() && !pointerOver(widget, global))
            leave(widget, global);
    }
}
