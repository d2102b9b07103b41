/*
 * Builds the about box from a layout held in code, then fills in what the layout cannot carry: the
 * icon's pixels and the button's action. The ids in CVueltraAboutDlg tie the two steps together.
 */
#include "preview/VueltraAboutDlg.h"

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"

#include <QLabel>
#include <QPushButton>

namespace {

DialogLayout aboutLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("About Vueltra Control");
    layout.width = 260;
    layout.height = 55;
    // Positions and sizes are in dialog units; the OK button ends at 221 + 32 = 253, 7 short of
    // the right edge.
    layout.controls = {
        ControlEntry{CVueltraAboutDlg::kIconId, ControlKind::Picture, {}, 10, 10, 21, 20, NoBorder},
        ControlEntry{CVueltraAboutDlg::kVersionId, ControlKind::StaticText,
                     QStringLiteral("Vueltra Control, Version 1.0"), 40, 10, 119, 8},
        ControlEntry{CVueltraAboutDlg::kOkId, ControlKind::PushButton, QStringLiteral("OK"), 221, 7, 32, 14,
                     DefaultButton},
    };
    return layout;
}

} // namespace

CVueltraAboutDlg::CVueltraAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    // Must come first: the lookups below are dereferenced unchecked and need the controls to
    // exist.
    m_template.build(this, aboutLayout());
    m_template.control<QLabel>(kIconId)->setPixmap(Artwork::icon(ArtworkIds::kIconPreview1).pixmap(32, 32));
    connect(m_template.control<QPushButton>(kOkId), &QPushButton::clicked, this, &QDialog::accept);
}
