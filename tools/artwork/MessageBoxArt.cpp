#include "tools/artwork/MessageBoxArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"
#include "tools/artwork/BadgeArt.h"

#include <QFont>

using namespace ArtColours;

QImage MessageBoxArt::face()
{
    ArtCanvas canvas(280, 196);
    QPainter &p = canvas.painter();

    BadgeArt::draw(p, QRectF(4, 4, 40, 40));

    // The heading strip; the heading field (54, 16, 225 x 16) lies inside it.
    p.setPen(QPen(kBrightTeal, 2));
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(49, 11, 229, 26), 6, 6);

    // The details panel; the message field (3, 70, 171 x 88) lies inside it.
    p.setPen(QPen(kBrightTeal, 1.5));
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(1, 46, 186, 116), 7, 7);
    QFont caption(QStringLiteral("Sans Serif"));
    caption.setPixelSize(11);
    caption.setBold(true);
    p.setFont(caption);
    p.setPen(kLight);
    p.drawText(QRectF(10, 49, 120, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Details"));
    p.setPen(QPen(kBrightTeal, 1));
    p.drawLine(QPointF(8, 66.5), QPointF(180, 66.5));
    return canvas.keyed(kYellowKey, kTeal);
}
