#include "preview/VueltraCtrl.h"

#include "bitmap/BitString.h"
#include "preview/VueltraAboutDlg.h"

#include <QPainter>
#include <QResizeEvent>

#include <optional>

namespace {

// The kind a bit string of this length draws as, if any.
std::optional<ImageKind> kindOfLength(qsizetype length)
{
    for (const ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        if (length == BitString::length(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace

CVueltraCtrl::CVueltraCtrl(QWidget *parent)
    : QWidget(parent)
    , m_raster(size(), QImage::Format_RGB32)
{
    m_raster.fill(kBackground);
    // Every pixel comes from the raster: Qt need not erase anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVueltraCtrl::setImageStr(const QString &imageStr)
{
    m_imageStr = imageStr;
    drawPixels();
    update();
}

bool CVueltraCtrl::LoadImage(const QString &imgStr)
{
    m_imageStr = imgStr;
    return true;
}

void CVueltraCtrl::AboutBox()
{
    auto *about = new CVueltraAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

QSize CVueltraCtrl::sizeHint() const
{
    return {ImageKinds::kWidth, ImageKinds::height(ImageKind::Picture)};
}

void CVueltraCtrl::paintEvent(QPaintEvent *event)
{
    draw();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_raster, event->rect());
}

void CVueltraCtrl::resizeEvent(QResizeEvent *event)
{
    // The raster follows the control's size and keeps what was drawn; an area the control
    // gains shows the background.
    QImage resized(event->size(), QImage::Format_RGB32);
    resized.fill(kBackground);
    QPainter(&resized).drawImage(0, 0, m_raster);
    m_raster = resized;
    QWidget::resizeEvent(event);
}

void CVueltraCtrl::draw()
{
    if (!m_backgroundPainted) {
        m_raster.fill(kBackground);
        m_backgroundPainted = true;
    }
    if (!m_imageStr.isEmpty())
        drawPixels();
}

void CVueltraCtrl::drawPixels()
{
    const std::optional<ImageKind> kind = kindOfLength(m_imageStr.size());
    if (!kind)
        return;
    // What the image does not cover shows the background, not an image drawn before it.
    m_raster.fill(kBackground);
    const int rows = qMin(ImageKinds::height(*kind), m_raster.height());
    const int cols = qMin(ImageKinds::kWidth, m_raster.width());
    for (int r = 0; r < rows; ++r) {
        auto *line = reinterpret_cast<QRgb *>(m_raster.scanLine(r));
        const qsizetype rowStart = BitString::kHeaderLength + qsizetype(ImageKinds::kWidth) * r;
        for (int c = 0; c < cols; ++c)
            line[c] = m_imageStr.at(rowStart + c) == QLatin1Char('0') ? kBackground : kOn;
    }
}
