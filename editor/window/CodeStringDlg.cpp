/*
 * Shows one string in a dialog whose caption, edit id and edit size depend on the form. The form
 * is turned into an edit id once, in the constructor, and later lookups go through that id. Both
 * forms give their buttons the ids 1 and 2, so skinning and wiring need not know which form was
 * built.
 */
#include "editor/window/CodeStringDlg.h"

#include "widgets/PictureButton.h"
#include "resources/ButtonSkin.h"

#include <QTextEdit>

namespace {

constexpr int kBinaryEdit = 1026;
constexpr int kHexEdit = 1039;

DialogLayout layoutFor(CCodeStringDlg::Form form)
{
    using namespace ControlStyle;
    const bool binary = form == CCodeStringDlg::Form::Binary;
    DialogLayout layout;
    layout.title = binary ? QStringLiteral("Binary Bit String of Logo/Picture ")
                          : QStringLiteral("Hexadecimal Code Of the Logo/Picture");
    layout.width = 186;
    layout.height = 90;
    // Only one of the two edits is created, so its id here must be the one the constructor picks
    // for the same form.
    layout.controls = {
        binary ? ControlEntry{kBinaryEdit, ControlKind::MultiLineEdit, {}, 39, 7, 110, 45, VScroll}
               : ControlEntry{kHexEdit, ControlKind::MultiLineEdit, {}, 35, 7, 99, 40, VScroll},
        ControlEntry{1, ControlKind::PictureButton, QStringLiteral("OK"), 39, 69, 50, 14, DefaultButton},
        ControlEntry{2, ControlKind::PictureButton, QStringLiteral("Cancel"), 96, 69, 50, 14, None},
    };
    return layout;
}

} // namespace

CCodeStringDlg::CCodeStringDlg(Form form, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_editId(form == Form::Binary ? kBinaryEdit : kHexEdit)
{
    m_template.build(this, layoutFor(form));
    // Set as plain text, so nothing in the string is taken for markup.
    m_template.control<QTextEdit>(m_editId)->setPlainText(text);
    ButtonSkin::apply(m_template, {1, 2});
    connect(m_template.control<CPictureButton>(1), &QPushButton::clicked, this, &QDialog::accept);
    connect(m_template.control<CPictureButton>(2), &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the edit itself, so changes the user has typed are included.
QString CCodeStringDlg::shownText() const
{
    return m_template.control<QTextEdit>(m_editId)->toPlainText();
}
