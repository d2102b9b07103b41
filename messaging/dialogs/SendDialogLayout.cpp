/*
 * Assembles the control tables of the sending dialogs in dialog units. A dialog starts with
 * withCommonControls(), appends its own controls, then calls addButtons() and addOutboxRows() on
 * the same layout. Positions are absolute, so nothing moves to make room: a dialog's own controls
 * have to fit between the line ending at 67 and the one starting at 114.
 */
#include "messaging/dialogs/SendDialogLayout.h"

#include "messaging/dialogs/SendMsgDlgBase.h"

DialogLayout SendDialogLayout::withCommonControls(const QString &title)
{
    using namespace ControlStyle;
    using Id = CSendMsgDlgBase::ControlId;
    DialogLayout layout;
    layout.title = title;
    layout.width = 262;
    layout.height = 137;
    // The edits start at 73 and are 182 wide, ending at 255, which leaves the same margin of 7 on
    // the right of the 262 units as on the left. Controls with id 0 are captions and lines that no
    // code looks up.
    layout.controls = {
        {Id::CarrierButton, ControlKind::PictureButton, QStringLiteral("SMS &Carrier"), 7, 7, 60, 13},
        {Id::CarrierEdit, ControlKind::Edit, QString(), 73, 8, 182, 12, ReadOnly},
        {0, ControlKind::StaticText, QStringLiteral("Sender's Name"), 7, 27, 62, 8},
        {Id::SenderEdit, ControlKind::Edit, QString(), 73, 25, 182, 12},
        {0, ControlKind::StaticText, QStringLiteral("Recipient(s)"), 7, 43, 62, 8},
        {Id::RecipientsEdit, ControlKind::Edit, QString(), 73, 41, 182, 12},
        {0, ControlKind::StaticText, QStringLiteral("*International Phone Number Format: e.g. 44765432101 for UK"),
         7, 55, 248, 8},
        {0, ControlKind::Frame, QString(), 7, 65, 248, 2, Etched},
    };
    return layout;
}

void SendDialogLayout::addButtons(DialogLayout &layout)
{
    using namespace ControlStyle;
    using Id = CSendMsgDlgBase::ControlId;
    layout.controls += {
        {0, ControlKind::Frame, QString(), 7, 114, 248, 2, Etched},
        {Id::SendButton, ControlKind::PictureButton, QStringLiteral("&Send"), 141, 118, 55, 13},
        {Id::CancelButton, ControlKind::PictureButton, QStringLiteral("&Cancel"), 200, 118, 55, 13},
        {0, ControlKind::Frame, QString(), 7, 133, 248, 2, Etched},
    };
}

void SendDialogLayout::addOutboxRows(DialogLayout &layout)
{
    using namespace ControlStyle;
    using Id = CSendMsgDlgBase::ControlId;
    // Replaces the height instead of adding to it: the lowest row ends at 167 + 12 = 179, just
    // inside 182. A control moved further down needs a larger value here.
    layout.height = 182;
    layout.controls += {
        {Id::CostLine, ControlKind::StaticText, QString(), 7, 139, 248, 8},
        {Id::FileButton, ControlKind::PictureButton, QStringLiteral("Recipients from &File..."), 7, 150, 90, 13},
        {Id::FileLine, ControlKind::StaticText, QString(), 102, 149, 94, 16},
        {Id::DropFileButton, ControlKind::PictureButton, QStringLiteral("&Drop File"), 200, 150, 55, 13, Disabled},
        {Id::LaterBox, ControlKind::CheckBox, QStringLiteral("Send &later, at"), 7, 168, 90, 10},
        {Id::LaterTime, ControlKind::Frame, QString(), 102, 167, 94, 12, NoBorder},
    };
}
