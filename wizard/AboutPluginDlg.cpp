/*
 * Builds a small box from a layout table, puts the wizard icon into its picture control and lets
 * its single button close it with an accepted result.
 */
#include "wizard/AboutPluginDlg.h"

#include "resources/ButtonSkin.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

constexpr int kIconId = 1000;
constexpr int kOkId = 1;

DialogLayout aboutLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("About Clickatell SMS Gateway Plugin");
    layout.width = 220;
    layout.height = 62;
    // The two texts share the id -1 because nothing looks them up; the picture and the button need
    // ids of their own, which the constructor uses to find them.
    layout.controls = {
        ControlEntry{kIconId, ControlKind::Picture, {}, 10, 10, 22, 20, NoBorder},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Clickatell Gateway Plugin Version 1.0"), 40, 10,
                     170, 9},
        ControlEntry{-1, ControlKind::StaticText,
                     QStringLiteral("Clickatell Logo and Clickatell are Trademarks of Clickatell"), 40, 24, 170, 9},
        ControlEntry{kOkId, ControlKind::PictureButton, QStringLiteral("OK"), 83, 40, 54, 15, DefaultButton},
    };
    return layout;
}

} // namespace

CAboutPluginDlg::CAboutPluginDlg(QWidget *parent)
    : QDialog(parent)
{
    // The controls exist only after build(), so the lookups by id and the skin must follow it. The
    // type given to each lookup has to suit the kind of control in the table.
    m_template.build(this, aboutLayout());
    m_template.control<QLabel>(kIconId)->setPixmap(Artwork::icon(ArtworkIds::kIconWizard131).pixmap(32, 32));
    ButtonSkin::apply(m_template, {kOkId});
    connect(m_template.control<QAbstractButton>(kOkId), &QAbstractButton::clicked, this, &QDialog::accept);
}
