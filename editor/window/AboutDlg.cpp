/*
 * Builds the dialog from a table of controls, then finishes those that need more than the table
 * can say. The layout function only returns data. The constructor hands it to the template first,
 * because the later steps look the controls up by id. A click on the button ends the dialog as
 * accepted.
 */
#include "editor/window/AboutDlg.h"

#include "widgets/PictureButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/ButtonSkin.h"

#include <QLabel>

namespace {

constexpr int kIconId = 1000;
constexpr int kTextId = 1003;

DialogLayout aboutLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("About Vantiro");
    layout.width = 200;
    layout.height = 86;
    // The texts start at 42, ten past the right edge of the icon (10 + 22). The 50 wide button at
    // 75 has its middle at 100, half the dialog's width.
    layout.controls = {
        ControlEntry{kIconId, ControlKind::Picture, {}, 10, 10, 22, 20, NoBorder},
        ControlEntry{CAboutDlg::kNameId, ControlKind::StaticText, QStringLiteral("Vantiro Logo Converter"), 42, 10, 150, 9},
        ControlEntry{CAboutDlg::kVersionId, ControlKind::StaticText, QStringLiteral("Version 2.0"), 42, 22, 150, 9},
        ControlEntry{kTextId, ControlKind::StaticText,
                    QStringLiteral("Makes operator logos and picture messages for mobile phones and sends them "
                                   "as SMS messages."),
                    42, 34, 150, 26},
        ControlEntry{1, ControlKind::PictureButton, QStringLiteral("OK"), 75, 66, 50, 14, DefaultButton},
    };
    return layout;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    // The lookups below are used unchecked, so each id and widget type must match an entry of the
    // layout.
    m_template.build(this, aboutLayout());
    m_template.control<QLabel>(kIconId)->setPixmap(Artwork::icon(ArtworkIds::kIconConverter128).pixmap(32, 32));
    m_template.control<QLabel>(kTextId)->setWordWrap(true);
    QFont bold = font();
    bold.setBold(true);
    m_template.control<QLabel>(kNameId)->setFont(bold);
    auto *ok = m_template.control<CPictureButton>(1);
    ButtonSkin::apply(*ok, ButtonSkin::strip());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
