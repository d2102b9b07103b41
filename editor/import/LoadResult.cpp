#include "editor/import/LoadResult.h"

#include "editor/model/FileReport.h"

namespace {

const QString kTitle = QStringLiteral("Vantiro Logo Converter");
const QString kReadError = QStringLiteral("Read Image Error");
const QString kConfigurationError = QStringLiteral("Vantiro Configuration Error");
const QString kConfigurationText = QStringLiteral(
    "Vantiro has detected some user configuration error. Please contact your vendor for "
    "further support Error #(%1 : User Configuration Error)");

constexpr int kOkOnly = FileReport::kButtonsOk;
constexpr int kErrorPicture = FileReport::kPictureError;
constexpr int kWarningPicture = FileReport::kPictureWarning;

} // namespace

bool LoadResult::hasReport() const
{
    return m_status != Status::Loaded && m_status != Status::NotDecoded;
}

LoadResult::Report LoadResult::report() const
{
    switch (m_status) {
    case Status::Unreadable:
        return {kTitle, kReadError,
                QStringLiteral("The image file specified is not a valid windows image file"),
                kOkOnly, kErrorPicture};
    case Status::LowOnResources:
        return {kTitle, kReadError,
                QStringLiteral("Vantiro has detected that your system is low on resources, "
                               "please quit some programs and try again later"),
                kOkOnly, kWarningPicture};
    case Status::StreamFailed:
        return {kTitle, kConfigurationError, kConfigurationText.arg(QStringLiteral("LPF@OP1")),
                kOkOnly, kErrorPicture};
    case Status::NoStream:
        return {kTitle, kConfigurationError, kConfigurationText.arg(QStringLiteral("LPF@OP2")),
                kOkOnly, kErrorPicture};
    case Status::Loaded:
    case Status::NotDecoded:
        break;
    }
    return {};
}
