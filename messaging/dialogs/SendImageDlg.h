#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/formats/FormatResult.h"
#include "messaging/dialogs/SendMsgDlgBase.h"
#include "platform/objects/DispatchObject.h"

#include <optional>

// The send image dialog: sends the logo or picture being edited. The main window sets the image and
// its kind before every opening; the dialog shows it in the preview control (created by
// class id through the object services; without it the dialog works all the same), titled
// by kind. Send asks the recipient dialog for an operator logo's country and operator
// (Cancel leaves the dialog open and sends nothing) or the picture text dialog for a
// picture message's text (Cancel sends an empty text), and fills the record's payload with
// the bit string and its kind.
class CSendImageDlg : public CSendMsgDlgBase
{
    Q_OBJECT
public:
    enum ControlId : int {
        Preview = 1080,
        PreviewFrame = 1082,
    };

    // The preview control's class id.
    static const QString kPreviewClassId;

    explicit CSendImageDlg(const Seams &seams, QWidget *parent = nullptr);
    ~CSendImageDlg() override;

    // The image to send, as a bit string, and its kind; the kind starts as Logo. A logo that
    // came with a network code (from an operator logo file) has that country and operator
    // chosen when the recipient dialog opens.
    void setImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network = std::nullopt);
    QString image() const { return m_image; }
    ImageKind kind() const { return m_kind; }
    std::optional<NetworkCode> network() const { return m_network; }

    // The preview control, or nullptr when it could not be created.
    QWidget *previewControl() const;

protected:
    void prepareOpening() override;
    bool completeRecord() override;
    CSendMsgData draft() const override;

private:
    void createPreview();
    CSendMsgData::Kind recordKind() const;

    QString m_image;
    ImageKind m_kind = ImageKind::Logo;
    std::optional<NetworkCode> m_network;
    DispatchObject m_preview;
};
