/*
 * Adapts Fusion by intercepting two style calls and handing the rest to the proxied base. A
 * request for an extension icon gets a pixmap painted on the spot, while a group box is drawn in
 * two passes: the frame here, then its remaining parts by the base class. The style keeps no state
 * between calls.
 */
#include "resources/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ProgramStyle::apply()
{
    // QApplication takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new ProgramStyle);
}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
        return extensionArrow(Qt::Horizontal);
    case SP_ToolBarVerticalExtensionButton:
        return extensionArrow(Qt::Vertical);
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    const auto *groupBox = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !groupBox || !(groupBox->subControls & SC_GroupBoxFrame)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawGroupBoxFrame(option, painter, widget);
    // The caller's option is const, so the frame bit is cleared in a copy; left set, the base
    // would draw its own frame over this one.
    QStyleOptionGroupBox rest = *groupBox;
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

void ProgramStyle::drawGroupBoxFrame(const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    // An etched frame, a dark line with a light one inside it, whose top runs through the
    // middle of the title and stops short of it.
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    // The pen reaches one pixel past the rectangle's right and bottom, and the light copy is
    // shifted by one more. For a frame 100 wide from x 0, the dark edge falls on 98 and the light
    // one on 99, the last column.
    QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget).adjusted(0, 0, -2, -2);
    if (label.isValid())
        frame.setTop(label.center().y());
    const QColor window = option->palette.color(QPalette::Window);
    painter->save();
    if (label.isValid())
        painter->setClipRegion(QRegion(option->rect) - label.adjusted(-2, 0, 2, 0));
    painter->setPen(window.darker(160));
    painter->drawRect(frame);
    painter->setPen(window.lighter(150));
    painter->drawRect(frame.translated(1, 1));
    painter->restore();
}

QIcon ProgramStyle::extensionArrow(Qt::Orientation orientation)
{
    // Two small chevrons pointing the way the hidden buttons lie.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    // The tips fall at 7 and 11 along the pointing axis, inside the 16 pixels.
    for (int offset : {4, 8}) {
        const QPolygon chevron = orientation == Qt::Horizontal
                                     ? QPolygon({QPoint(offset, 4), QPoint(offset + 3, 7), QPoint(offset, 10)})
                                     : QPolygon({QPoint(4, offset), QPoint(7, offset + 3), QPoint(10, offset)});
        painter.drawPolyline(chevron);
    }
    painter.end();
    return QIcon(pixmap);
}
