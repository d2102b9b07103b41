/*
 * Builds a host's child widgets from a table of controls. The whole table is checked before the
 * host is touched, so a rejected layout leaves the host as it was. Each row then becomes a widget
 * through a factory chosen by its kind, which applies the styles special to that kind; geometry,
 * enabled state, visibility, name and keyboard handling are set in one place for all kinds.
 * Positive ids go into a hash for lookup, and the object name carries the id too, so it can be
 * read back from a bare widget.
 */
#include "widgets/DialogTemplate.h"

#include "widgets/DialogKeyboard.h"
#include "widgets/DialogUnits.h"
#include "widgets/PictureButton.h"
#include "widgets/TabButton.h"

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

constexpr QLatin1StringView kObjectNamePrefix{"control"};

bool has(const ControlEntry &control, quint32 style)
{
    // If style combines several flags, one of them being set is enough.
    return (control.styles & style) != 0;
}

Qt::Alignment horizontalAlignment(const ControlEntry &control)
{
    // Centred wins over RightAligned when a row has both.
    if (has(control, ControlStyle::Centred))
        return Qt::AlignHCenter;
    return has(control, ControlStyle::RightAligned) ? Qt::AlignRight : Qt::AlignLeft;
}

Qt::ScrollBarPolicy verticalScrollBar(const ControlEntry &control)
{
    return has(control, ControlStyle::VScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

void styleButton(QPushButton *button, const ControlEntry &control)
{
    button->setDefault(has(control, ControlStyle::DefaultButton));
    button->setCheckable(has(control, ControlStyle::Checkable));
}

QWidget *makeButton(QWidget *host, const ControlEntry &control)
{
    // CPictureButton is a QPushButton, so both kinds can share the styling below.
    QPushButton *button = control.kind == ControlKind::PictureButton
                              ? new CPictureButton(control.text, host)
                              : new QPushButton(control.text, host);
    styleButton(button, control);
    return button;
}

QWidget *makeLineEdit(QWidget *host, const ControlEntry &control)
{
    auto *edit = new QLineEdit(control.text, host);
    edit->setReadOnly(has(control, ControlStyle::ReadOnly));
    edit->setFrame(!has(control, ControlStyle::NoBorder));
    edit->setAlignment(horizontalAlignment(control) | Qt::AlignVCenter);
    if (has(control, ControlStyle::Password))
        edit->setEchoMode(QLineEdit::Password);
    // The range starts at 0, so a minus sign is refused as well as letters. The edit owns the
    // validator.
    if (has(control, ControlStyle::Number))
        edit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edit));
    return edit;
}

QWidget *makeTextEdit(QWidget *host, const ControlEntry &control)
{
    auto *edit = new QTextEdit(host);
    const bool plain = control.kind == ControlKind::MultiLineEdit;
    edit->setAcceptRichText(!plain);
    edit->setReadOnly(has(control, ControlStyle::ReadOnly));
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(verticalScrollBar(control));
    if (has(control, ControlStyle::NoBorder))
        edit->setFrameShape(QFrame::NoFrame);
    // Paragraphs without an alignment of their own follow the document's default, so this also
    // covers text put in later; QTextEdit::setAlignment would reach only the current paragraph.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(control));
    edit->document()->setDefaultTextOption(option);
    // setText guesses whether the text is HTML. The plain kind must avoid that guess, so that
    // "<b>" stays three visible characters.
    if (plain)
        edit->setPlainText(control.text);
    else
        edit->setText(control.text);
    return edit;
}

QWidget *makeCombo(QWidget *host, const ControlEntry &control)
{
    auto *combo = new QComboBox(host);
    combo->setEditable(control.kind == ControlKind::ComboBox);
    return combo;
}

QWidget *makeLabel(QWidget *host, const ControlEntry &control)
{
    auto *label = new QLabel(control.text, host);
    // QLabel centres its text vertically unless told otherwise.
    label->setAlignment(horizontalAlignment(control) | Qt::AlignTop);
    return label;
}

QWidget *makeSlider(QWidget *host, const ControlEntry &control)
{
    return new QSlider(has(control, ControlStyle::Vertical) ? Qt::Vertical : Qt::Horizontal, host);
}

QWidget *makeList(QWidget *host, const ControlEntry &control)
{
    auto *list = new QListWidget(host);
    list->setVerticalScrollBarPolicy(verticalScrollBar(control));
    if (has(control, ControlStyle::NoBorder))
        list->setFrameShape(QFrame::NoFrame);
    return list;
}

QWidget *makeFrame(QWidget *host, const ControlEntry &control)
{
    auto *frame = new QFrame(host);
    // Etched is tested first, so it wins over NoBorder.
    if (has(control, ControlStyle::Etched)) {
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
    } else {
        frame->setFrameShape(has(control, ControlStyle::NoBorder) ? QFrame::NoFrame : QFrame::Box);
    }
    return frame;
}

} // namespace

// May be called more than once: controls from earlier calls stay known, and new ids must differ
// from theirs. A successful call does not clear the error text, so errorString() is meaningful
// only right after a false return.
bool CDialogTemplate::build(QWidget *host, const DialogLayout &layout)
{
    if (!host) {
        m_error = QStringLiteral("no host widget");
        return false;
    }
    if (!check(layout))
        return false;
    // Controls inherit this font from the host unless they set their own, as CPictureButton does.
    host->setFont(dialogFont());
    if (!layout.title.isEmpty())
        host->setWindowTitle(layout.title);
    // Both measures must be positive, or the host's size is left alone. A layout of 200 by 100
    // units fixes the host at 300 by 163 pixels.
    if (layout.width > 0 && layout.height > 0)
        host->setFixedSize(DialogUnits::toPixels(QSize(layout.width, layout.height)));
    for (const ControlEntry &control : layout.controls) {
        QWidget *widget = create(host, control);
        const QRect units(control.x, control.y, control.width, control.height);
        widget->setGeometry(DialogUnits::toPixels(units));
        widget->setEnabled(!has(control, ControlStyle::Disabled));
        // A child added to a host already on screen stays hidden until it is shown explicitly.
        // With a host not yet shown, the child appears together with it.
        widget->setVisible(!has(control, ControlStyle::Hidden));
        widget->setObjectName(objectName(control.id));
        DialogKeyboard::watch(widget);
        // Controls with an id of 0 or below still get an object name, but widget() cannot find
        // them.
        if (control.id > 0)
            m_controls.insert(control.id, widget);
    }
    return true;
}

// Changes nothing but the error text. Sizes are tested before ids, so unnamed controls are covered
// too, and a size of zero passes. Ids 5, 0, 0, 5 fail at the fourth row: zeros may repeat, but 5
// is already in the set.
bool CDialogTemplate::check(const DialogLayout &layout)
{
    QSet<int> ids;
    for (const ControlEntry &control : layout.controls) {
        if (control.width < 0 || control.height < 0) {
            m_error = QStringLiteral("control %1 has a negative size").arg(control.id);
            return false;
        }
        if (control.id <= 0)
            continue;
        if (ids.contains(control.id) || m_controls.contains(control.id)) {
            m_error = QStringLiteral("control id %1 appears twice").arg(control.id);
            return false;
        }
        ids.insert(control.id);
    }
    return true;
}

QWidget *CDialogTemplate::create(QWidget *host, const ControlEntry &control) const
{
    // Without a default case the compiler can warn about a kind that is not handled; at run time
    // such a kind would become a label.
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::PictureButton:
        return makeButton(host, control);
    case ControlKind::TabButton:
        return new CTabButton(host);
    case ControlKind::GroupBox:
        return new QGroupBox(control.text, host);
    case ControlKind::Edit:
        return makeLineEdit(host, control);
    case ControlKind::MultiLineEdit:
    case ControlKind::RichEdit:
        return makeTextEdit(host, control);
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
        return makeCombo(host, control);
    case ControlKind::CheckBox:
        return new QCheckBox(control.text, host);
    case ControlKind::RadioButton:
        return new QRadioButton(control.text, host);
    case ControlKind::Slider:
        return makeSlider(host, control);
    case ControlKind::SpinButton:
        return new QSpinBox(host);
    case ControlKind::List:
        return makeList(host, control);
    case ControlKind::TabControl:
        return new QTabBar(host);
    case ControlKind::Frame:
        return makeFrame(host, control);
    case ControlKind::StaticText:
    case ControlKind::Picture:
        break;
    }
    return makeLabel(host, control);
}

QWidget *CDialogTemplate::widget(int id) const
{
    // The hash does not track deletion, so a built control must stay alive for as long as it may
    // be asked for.
    return m_controls.value(id, nullptr);
}

QFont CDialogTemplate::dialogFont()
{
    QFont font(QStringLiteral("Sans Serif"), 8);
    // The hint steers Qt to a sans-serif substitute when no installed family has the name above.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString CDialogTemplate::objectName(int id)
{
    // A negative id keeps its sign: -1 gives "control-1", which idOf() reads back as -1.
    return QString(kObjectNamePrefix) + QString::number(id);
}

int CDialogTemplate::idOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QString name = widget->objectName();
    if (!name.startsWith(kObjectNamePrefix))
        return 0;
    bool ok = false;
    // The whole rest of the name must be a number: "control1042" gives 1042, while "controlBar"
    // fails to convert and gives 0.
    const int id = QStringView(name).mid(kObjectNamePrefix.size()).toInt(&ok);
    return ok ? id : 0;
}
