/*
 * Builds a small modal form around one line edit and keeps a counter label in step with it. The
 * text lives in two places: the edit holds what is being typed, while m_text changes only when OK
 * copies it over just before accept(). Cancel therefore leaves m_text at the default, and a caller
 * must look at the dialog's result, not at text() alone.
 */
#include "messaging/dialogs/PictureTextDlg.h"

#include "resources/ButtonSkin.h"
#include "messaging/dialogs/EnterKeyRule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

DialogLayout pictureTextLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("Enter Picture Message Text");
    layout.width = 226;
    layout.height = 57;
    layout.controls = {
        {0, ControlKind::StaticText, QStringLiteral("Picutre Message Text"), 7, 7, 100, 8},
        {CPictureTextDlg::Counter, ControlKind::StaticText, QString(), 112, 7, 107, 8, RightAligned},
        {CPictureTextDlg::TextEdit, ControlKind::Edit, QString(), 7, 18, 212, 12},
        {CPictureTextDlg::OkButton, ControlKind::PictureButton, QStringLiteral("OK"), 109, 38, 52, 13},
        {CPictureTextDlg::CancelButton, ControlKind::PictureButton, QStringLiteral("Cancel"), 167, 38, 52, 13},
    };
    return layout;
}

// The count is in UTF-16 units, the same measure QLineEdit uses for its maximum, so a character
// outside the basic plane counts as 2. The default text gives "Characters Typed : 48 / 120".
QString counterText(const QString &text)
{
    return QStringLiteral("Characters Typed : %1 / %2").arg(text.size()).arg(CPictureTextDlg::kMaxLength);
}

} // namespace

const QString CPictureTextDlg::kDefaultText = QStringLiteral("Vantiro; The Perfect Mobile Messaging Experience");

CPictureTextDlg::CPictureTextDlg(QWidget *parent)
    : QDialog(parent)
    , m_text(kDefaultText)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    m_template.build(this, pictureTextLayout());
    ButtonSkin::apply(m_template, {OkButton, CancelButton});
    auto *edit = m_template.control<QLineEdit>(TextEdit);
    edit->setMaxLength(kMaxLength);
    edit->setText(m_text);
    // Set by hand for the first text, since textChanged is connected only afterwards.
    m_template.control<QLabel>(Counter)->setText(counterText(m_text));
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_template.control<QLabel>(Counter)->setText(counterText(text));
    });
    connect(m_template.control<QPushButton>(OkButton), &QPushButton::clicked, this, [this] {
        takeText();
        accept();
    });
    connect(m_template.control<QPushButton>(CancelButton), &QPushButton::clicked, this, &QDialog::reject);
    // Comes last so that the rule finds the edit and both buttons already built.
    EnterKeyRule::install(this);
}

void CPictureTextDlg::takeText()
{
    m_text = m_template.control<QLineEdit>(TextEdit)->text();
}
