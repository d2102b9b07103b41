/*
 * Adds the image part to the common sending dialog. setImage() only stores the image, kind and
 * network; prepareOpening() brings titles and preview up to date from them, and completeRecord()
 * asks the remaining question and fills the record. The stored kind decides the path in each of
 * these steps, so setImage() has to come before the dialog is run.
 */
#include "messaging/dialogs/SendImageDlg.h"

#include "messaging/dialogs/AskLogoReqDlg.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendDialogLayout.h"
#include "platform/objects/ObjectServices.h"
#include "shared/InstallPath.h"
#include "widgets/DialogRunner.h"

#include <QGroupBox>

namespace {

DialogLayout sendImageLayout()
{
    using namespace ControlStyle;
    DialogLayout layout = SendDialogLayout::withCommonControls(QStringLiteral("Send New Message"));
    layout.controls += {
        {CSendImageDlg::PreviewFrame, ControlKind::GroupBox, QStringLiteral("Operator Logo Preview"), 7, 68, 248, 43},
        {CSendImageDlg::Preview, ControlKind::Frame, QString(), 107, 82, 48, 18, NoBorder},
    };
    SendDialogLayout::addButtons(layout);
    SendDialogLayout::addOutboxRows(layout);
    return layout;
}

} // namespace

const QString CSendImageDlg::kPreviewClassId = QStringLiteral("{2CFB2615-B849-4DA3-B38F-0210A6CC4168}");

CSendImageDlg::CSendImageDlg(const Seams &seams, QWidget *parent)
    : CSendMsgDlgBase(seams, sendImageLayout(), parent)
{
}

CSendImageDlg::~CSendImageDlg() = default;

void CSendImageDlg::setImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network)
{
    m_image = bitString;
    m_kind = kind;
    m_network = network;
}

QWidget *CSendImageDlg::previewControl() const
{
    return qobject_cast<QWidget *>(m_preview.object());
}

// The dialog is reused for both kinds, so the titles given by the layout are replaced at each
// opening.
void CSendImageDlg::prepareOpening()
{
    auto *frame = dialogTemplate().control<QGroupBox>(PreviewFrame);
    switch (m_kind) {
    case ImageKind::Logo:
        setWindowTitle(QStringLiteral("Send Operator Logo"));
        frame->setTitle(QStringLiteral("Operator Logo Preview"));
        break;
    case ImageKind::Picture:
        setWindowTitle(QStringLiteral("Send Picture Message"));
        frame->setTitle(QStringLiteral("Picture Message Preview"));
        break;
    }
    createPreview();
    // Passed on at every opening, not just at creation, since the control outlives one image.
    m_preview.setProperty(QStringLiteral("ImageStr"), m_image);
}

// Creates the preview control in the place of the template's Preview frame unless it exists already.
void CSendImageDlg::createPreview()
{
    if (!m_preview.isNull())
        return;
    const ObjectServices services(GetInstallPath());
    // A failure is not reported; as long as m_preview stays null, the next opening tries again.
    if (ObjectStatus::failed(services.create(kPreviewClassId, m_preview, this)))
        return;
    if (QWidget *control = previewControl()) {
        // The template's frame only marks the place, and its geometry is already in pixels here.
        control->setGeometry(dialogTemplate().widget(Preview)->geometry());
        control->show();
    }
}

// Returning false stops the send. For a logo, the record is written only after the recipient
// dialog was accepted, so a cancelled question leaves it as it was.
bool CSendImageDlg::completeRecord()
{
    CSendMsgData &record = mutableRecord();
    switch (m_kind) {
    case ImageKind::Logo: {
        AskLogoReqDlg recipientDialog(this);
        recipientDialog.setRecipients(recipientsShown());
        if (m_network)
            recipientDialog.preselect(*m_network);
        if (seams().dialogs->run(recipientDialog) != QDialog::Accepted)
            return false;
        record.countryCode = recipientDialog.countryCode();
        record.networkCode = recipientDialog.operatorCode();
        break;
    }
    case ImageKind::Picture: {
        CPictureTextDlg textDialog(this);
        // Cancel is answered with an explicit empty string because textDialog.text() would still
        // return the default text. Unlike the logo case, the send goes on.
        record.pictureText = seams().dialogs->run(textDialog) == QDialog::Accepted ? textDialog.text() : QString();
        break;
    }
    }
    record.payload = m_image;
    record.kind = recordKind();
    return true;
}

// Describes the message from what is known without asking anything: country and picture text stay
// empty.
CSendMsgData CSendImageDlg::draft() const
{
    CSendMsgData record;
    record.kind = recordKind();
    record.payload = m_image;
    // Joined in the form of the operator codes, so MCC 234 and MNC 15 give "234 15". A picture
    // ignores a stored network.
    if (m_network && m_kind == ImageKind::Logo)
        record.networkCode = m_network->mcc + QLatin1Char(' ') + m_network->mnc;
    return record;
}

CSendMsgData::Kind CSendImageDlg::recordKind() const
{
    return m_kind == ImageKind::Logo ? CSendMsgData::Kind::OperatorLogo : CSendMsgData::Kind::PictureMessage;
}
