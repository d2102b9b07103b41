/*
 * Builds the message box as a fixed-size modal dialog from one request and paints its background
 * and figure itself. The constructor does the whole set-up: it builds the controls from a
 * template, looks them up by id, then skins them and fills in texts, buttons and pictures, so the
 * template has to come first. Either button, Esc and closing the window all end in done() with a
 * button's id, which becomes the dialog's result.
 */
#include "shared/msgbox/MsgBoxWindow.h"

#include "widgets/ColourKey.h"
#include "widgets/PictureButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/ButtonSkin.h"
#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextEdit>
#include <QTextLayout>

namespace {

constexpr QRgb kYellow = 0xFFFFFF00;

// Sets the colours in every palette group, so that the heading, which the template marks Disabled,
// keeps its white text instead of the disabled group's colour.
void setTextColours(QWidget *widget, const QColor &base, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::Base, base);
    palette.setColor(QPalette::All, QPalette::Text, text);
    widget->setPalette(palette);
}

} // namespace

CMsgBoxWindow::CMsgBoxWindow(const MsgBoxRequest &request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setPalette(DialogColours::palette(palette()));
    setAutoFillBackground(true);
    m_template.build(this, layoutFor(request.layout));
    m_first = m_template.control<CPictureButton>(kFirstButtonId);
    m_second = m_template.control<CPictureButton>(kSecondButtonId);
    m_heading = m_template.control<QTextEdit>(kHeadingId);
    m_message = m_template.control<QTextEdit>(kMessageId);
    connect(m_first, &QPushButton::clicked, this, [this] { done(kFirstButtonId); });
    connect(m_second, &QPushButton::clicked, this, [this] { done(kSecondButtonId); });

    skinButtons();
    setWindowTitle(request.title);
    setUpHeading(request.heading);
    setUpMessage(request.message);
    arrangeButtons(request.buttons);
    m_face = ColourKey::apply(Artwork::image(ArtworkIds::kBitmapMsgBoxFace227), kYellow);
    // An unknown picture code gives 0 here, which leaves m_figure null, and paintEvent then draws
    // the face alone.
    if (const int figure = figureBitmap(request.picture))
        m_figure = ColourKey::apply(Artwork::image(figure), kYellow);
}

// The wizard's message field is 115 units wide instead of 114; its heading starts at 37 instead of
// 36 and is 148 wide instead of 150, so it ends one unit further left, at 185.
DialogLayout CMsgBoxWindow::layoutFor(MsgBoxLayout layout)
{
    using namespace ControlStyle;
    const bool wizard = layout == MsgBoxLayout::Wizard;
    DialogLayout result;
    result.width = 187;
    result.height = 121;
    result.controls = {
        {kFirstButtonId, ControlKind::PictureButton, QStringLiteral("OK"), 38, 103, 50, 12, DefaultButton},
        {kSecondButtonId, ControlKind::PictureButton, QStringLiteral("Cancel"), 97, 103, 50, 12, None},
        {kMessageId, ControlKind::MultiLineEdit, QString(), 2, 43, wizard ? 115 : 114, 54,
         Centred | ReadOnly | VScroll | NoBorder},
        {kHeadingId, ControlKind::RichEdit, QString(), wizard ? 37 : 36, 10, wizard ? 148 : 150, 10,
         Centred | ReadOnly | Disabled | NoBorder},
    };
    return result;
}

void CMsgBoxWindow::skinButtons()
{
    const QImage strip = ButtonSkin::strip();
    for (CPictureButton *button : {m_first, m_second})
        ButtonSkin::apply(*button, strip);
}

void CMsgBoxWindow::setUpHeading(const QString &heading)
{
    setTextColours(m_heading, DialogColours::fromColourRef(ProgramColours::kBackground), Qt::white);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->document()->setDocumentMargin(1);
    m_heading->setPlainText(heading);
}

void CMsgBoxWindow::setUpMessage(const QString &message)
{
    // A hollow field: white text straight on the face's dark panel.
    setTextColours(m_message, Qt::transparent, Qt::white);
    m_message->viewport()->setAutoFillBackground(false);
    m_message->setPlainText(message);
    // Lines are counted on the bare text, before any blanks go in. A one-line message gets 3 pads:
    // one run of blanks and two line heights of top margin. A four-line message gets 1 pad and no
    // extra margin.
    const int pads = padCount(messageLines());
    m_message->setPlainText(QString(kPadBlanks, QLatin1Char(' ')).repeated(pads) + message);
    // Each pad is meant to fill about one line of the field, but this text layout lets a run
    // of blanks hang past the line's end, so all pads share one line; the others are given
    // as room above the text.
    if (pads > 1) {
        QTextFrameFormat format = m_message->document()->rootFrame()->frameFormat();
        format.setTopMargin(format.topMargin() + (pads - 1) * QFontMetrics(m_message->font()).lineSpacing());
        m_message->document()->rootFrame()->setFrameFormat(format);
    }
}

// Counts lines as wrapped at the field's width, not just paragraphs: one paragraph that wraps once
// plus a short one gives 3.
int CMsgBoxWindow::messageLines() const
{
    QTextDocument *document = m_message->document();
    document->setTextWidth(m_message->contentsRect().width());
    document->documentLayout()->documentSize(); // lays the whole document out
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

// The shorter the message, the more pads push it down; from six lines on it starts at the top.
int CMsgBoxWindow::padCount(int lines)
{
    if (lines <= 1)
        return 3;
    if (lines <= 3)
        return 2;
    if (lines <= 5)
        return 1;
    return 0;
}

// The template's labels are OK and Cancel, so OkCancel and unknown codes need no change, and
// RetryCancel renames only the first button.
void CMsgBoxWindow::arrangeButtons(int buttons)
{
    switch (buttons) {
    case MsgBoxButtons::Ok:
        m_second->hide();
        m_first->move(kSingleButtonPlace);
        break;
    case MsgBoxButtons::YesNo:
        m_first->setText(QStringLiteral("&Yes"));
        m_second->setText(QStringLiteral("&No"));
        break;
    case MsgBoxButtons::RetryCancel:
        m_first->setText(QStringLiteral("&Retry"));
        break;
    default:
        break;
    }
}

int CMsgBoxWindow::figureBitmap(int picture)
{
    using namespace ArtworkIds;
    switch (picture) {
    case MsgBoxPicture::Confirmation:
    case MsgBoxPicture::Confirmation2:
        return kBitmapFigureSmiling133;
    case MsgBoxPicture::Error:
        return kBitmapFigureSad134;
    case MsgBoxPicture::Question:
        return kBitmapFigureQuestion137;
    case MsgBoxPicture::Warning:
        return kBitmapFigureStartled135;
    default:
        return 0;
    }
}

// QDialog's own reject would finish with Rejected; this gives the second button's id instead, even
// when that button is hidden in an OK-only box.
void CMsgBoxWindow::reject()
{
    done(kSecondButtonId);
}

void CMsgBoxWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The face goes first because the figure is drawn on top of it.
    painter.drawImage(0, 0, m_face);
    if (!m_figure.isNull())
        painter.drawImage(kFigurePlace, m_figure);
}
