/*
 * Turns the outcome of a load into the message a user sees. hasReport() and report() split the
 * statuses the same way: Loaded and NotDecoded give no message. A new status has to be placed in
 * both, or a caller could be promised a report and get an empty one.
 */
#include "editor/import/LoadResult.h"

namespace {

FileReport configurationError(const char *code)
{
    // The code takes the place of %1, so "LPF@OP1" reads "Error #(LPF@OP1 : User Configuration
    // Error)".
    return FileReport::converter(
        QStringLiteral("Vantiro Configuration Error"),
        QStringLiteral("Vantiro has detected some user configuration error. Please contact your vendor for "
                       "further support Error #(%1 : User Configuration Error)")
            .arg(QLatin1String(code)));
}

} // namespace

bool LoadResult::hasReport() const
{
    return m_status != Status::Loaded && m_status != Status::NotDecoded;
}

FileReport LoadResult::report() const
{
    switch (m_status) {
    case Status::Unreadable:
        return FileReport::notAnImageFile();
    case Status::LowOnResources:
        return FileReport::readError(QStringLiteral("Vantiro has detected that your system is low on resources, "
                                                    "please quit some programs and try again later"),
                                     FileReport::kPictureWarning);
    case Status::StreamFailed:
        return configurationError("LPF@OP1");
    case Status::NoStream:
        return configurationError("LPF@OP2");
    case Status::Loaded:
    case Status::NotDecoded:
        break;
    }
    return {};
}
