/*
 * Turns a dialog layout, a list of control records in dialog units, into Qt widgets on a host.
 * build checks the whole layout before it touches the host, so a refused layout changes nothing
 * there; it then sets font, title and size and lets create pick a maker by the kind of each
 * control. The makers turn style bits into widget properties, while position, enabled state and
 * visibility are set in build for all kinds alike. Controls with a positive id are remembered in
 * m_controls, where widget looks them up.
 */
#include "messaging/widgets/DialogTemplate.h"

#include "messaging/widgets/DialogUnits.h"
#include "messaging/widgets/PictureButton.h"
#include "messaging/widgets/TabButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>

#include <limits>

namespace {

bool has(const ControlSpec &spec, quint32 style)
{
    return (spec.styles & style) != 0;
}

Qt::Alignment horizontalAlignment(const ControlSpec &spec)
{
    return has(spec, ControlStyle::Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
}

void styleButton(QPushButton *button, const ControlSpec &spec)
{
    button->setDefault(has(spec, ControlStyle::DefaultButton));
    button->setCheckable(has(spec, ControlStyle::Checkable));
}

QWidget *makeButton(QWidget *host, const ControlSpec &spec)
{
    QPushButton *button = spec.kind == ControlKind::PictureButton
                              ? new CPictureButton(spec.text, host)
                              : new QPushButton(spec.text, host);
    styleButton(button, spec);
    return button;
}

QWidget *makeLineEdit(QWidget *host, const ControlSpec &spec)
{
    auto *edit = new QLineEdit(spec.text, host);
    edit->setReadOnly(has(spec, ControlStyle::ReadOnly));
    edit->setFrame(!has(spec, ControlStyle::NoBorder));
    edit->setAlignment(horizontalAlignment(spec) | Qt::AlignVCenter);
    if (has(spec, ControlStyle::Password))
        edit->setEchoMode(QLineEdit::Password);
    // The validator limits what the user types to whole numbers from 0 to 2147483647; the text
    // given by the layout is not tested by it. The edit is its parent and deletes it.
    if (has(spec, ControlStyle::Number))
        edit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edit));
    return edit;
}

QWidget *makeTextEdit(QWidget *host, const ControlSpec &spec)
{
    auto *edit = new QTextEdit(host);
    // A multi-line edit takes its text literally, while a rich edit lets Qt detect and render
    // markup in it.
    const bool plain = spec.kind == ControlKind::MultiLineEdit;
    edit->setAcceptRichText(!plain);
    edit->setReadOnly(has(spec, ControlStyle::ReadOnly));
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(has(spec, ControlStyle::VScroll) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    if (has(spec, ControlStyle::NoBorder))
        edit->setFrameShape(QFrame::NoFrame);
    // QTextEdit::setAlignment would reach the current paragraph only. The document's default
    // option covers the paragraphs without an alignment of their own, and reading it first keeps
    // its other settings.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(spec));
    edit->document()->setDefaultTextOption(option);
    if (plain)
        edit->setPlainText(spec.text);
    else
        edit->setText(spec.text);
    return edit;
}

QWidget *makeCombo(QWidget *host, const ControlSpec &spec)
{
    auto *combo = new QComboBox(host);
    // Only a ComboBox lets the user type a text of their own; a DropDownList offers its entries
    // alone.
    combo->setEditable(spec.kind == ControlKind::ComboBox);
    return combo;
}

QWidget *makeLabel(QWidget *host, const ControlSpec &spec)
{
    auto *label = new QLabel(spec.text, host);
    // A QLabel centres its text vertically unless told otherwise, hence the explicit top
    // alignment.
    label->setAlignment(horizontalAlignment(spec) | Qt::AlignTop);
    return label;
}

QWidget *makeSlider(QWidget *host, const ControlSpec &spec)
{
    return new QSlider(has(spec, ControlStyle::Vertical) ? Qt::Vertical : Qt::Horizontal, host);
}

QWidget *makeList(QWidget *host, const ControlSpec &spec)
{
    auto *list = new QListWidget(host);
    list->setVerticalScrollBarPolicy(has(spec, ControlStyle::VScroll) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    if (has(spec, ControlStyle::NoBorder))
        list->setFrameShape(QFrame::NoFrame);
    return list;
}

QWidget *makeFrame(QWidget *host, const ControlSpec &spec)
{
    auto *frame = new QFrame(host);
    frame->setFrameShape(has(spec, ControlStyle::NoBorder) ? QFrame::NoFrame : QFrame::Box);
    return frame;
}

} // namespace

bool CDialogTemplate::build(QWidget *host, const DialogLayout &layout)
{
    if (!host) {
        m_error = QStringLiteral("no host widget");
        return false;
    }
    if (!check(layout))
        return false;
    // Child widgets take over the font of their parent, so setting it on the host covers the
    // controls made below.
    host->setFont(dialogFont());
    if (!layout.title.isEmpty())
        host->setWindowTitle(layout.title);
    // Both sizes must be positive, otherwise the host keeps the size it has. A fixed size also
    // stops the user from resizing the window.
    if (layout.width > 0 && layout.height > 0)
        host->setFixedSize(DialogUnits::toPixels(QSize(layout.width, layout.height)));
    for (const ControlSpec &spec : layout.controls) {
        QWidget *widget = create(host, spec);
        widget->setGeometry(DialogUnits::toPixels(QRect(spec.x, spec.y, spec.width, spec.height)));
        widget->setEnabled(!has(spec, ControlStyle::Disabled));
        // Called for visible controls too: a child added to a host already on screen stays hidden
        // until it is shown explicitly.
        widget->setVisible(!has(spec, ControlStyle::Hidden));
        widget->setObjectName(QStringLiteral("control%1").arg(spec.id));
        if (spec.id > 0)
            m_controls.insert(spec.id, widget);
    }
    return true;
}

// Refuses negative sizes and repeated positive ids, with the reason in m_error. Ids of zero or
// less may repeat, since such controls are never looked up by id.
bool CDialogTemplate::check(const DialogLayout &layout)
{
    QSet<int> ids;
    for (const ControlSpec &spec : layout.controls) {
        if (spec.width < 0 || spec.height < 0) {
            m_error = QStringLiteral("control %1 has a negative size").arg(spec.id);
            return false;
        }
        if (spec.id <= 0)
            continue;
        // m_controls still holds the controls of earlier builds, so a second layout that uses id 5
        // again is refused as well.
        if (ids.contains(spec.id) || m_controls.contains(spec.id)) {
            m_error = QStringLiteral("control id %1 appears twice").arg(spec.id);
            return false;
        }
        ids.insert(spec.id);
    }
    return true;
}

QWidget *CDialogTemplate::create(QWidget *host, const ControlSpec &spec) const
{
    // Each path returns a new widget, which build relies on when it uses the result without a null
    // test. Static texts and pictures leave the switch and become labels.
    switch (spec.kind) {
    case ControlKind::PushButton:
    case ControlKind::PictureButton:
        return makeButton(host, spec);
    case ControlKind::TabButton:
        return new CTabButton(host);
    case ControlKind::GroupBox:
        return new QGroupBox(spec.text, host);
    case ControlKind::Edit:
        return makeLineEdit(host, spec);
    case ControlKind::MultiLineEdit:
    case ControlKind::RichEdit:
        return makeTextEdit(host, spec);
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
        return makeCombo(host, spec);
    case ControlKind::CheckBox:
        return new QCheckBox(spec.text, host);
    case ControlKind::RadioButton:
        return new QRadioButton(spec.text, host);
    case ControlKind::Slider:
        return makeSlider(host, spec);
    case ControlKind::SpinButton:
        return new QSpinBox(host);
    case ControlKind::List:
        return makeList(host, spec);
    case ControlKind::TabControl:
        return new QTabBar(host);
    case ControlKind::Frame:
        return makeFrame(host, spec);
    case ControlKind::StaticText:
    case ControlKind::Picture:
        break;
    }
    return makeLabel(host, spec);
}

QWidget *CDialogTemplate::widget(int id) const
{
    // Null for an unknown id, and for controls whose id is zero or less, as these are not
    // recorded.
    return m_controls.value(id, nullptr);
}

QFont CDialogTemplate::dialogFont()
{
    QFont font(QStringLiteral("Sans Serif"), 8);
    // The hint steers Qt to another sans-serif font where the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}
