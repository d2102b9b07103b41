/*
 * Carries the outcome of reading a picture file and words it for the user. The status picks the
 * message; only CannotOpen also uses the stored reason. Loaded and NotDecoded stay silent in both
 * hasReport() and report(), which must be kept in step.
 */
#include "editor/import/PictureLoadResult.h"

namespace {

FileReport configurationError(const char *code)
{
    return FileReport{QStringLiteral("Vantiro Configuration Error"),
                      QStringLiteral("Vantiro has detected some user configuration error. Please contact your vendor "
                                     "for further support Error #(%1 : User Configuration Error)")
                          .arg(QLatin1String(code))};
}

} // namespace

PictureLoadResult PictureLoadResult::cannotOpen(const QString &reason)
{
    // This is the one place that sets a reason. Equality compares it too, so two CannotOpen
    // results with different reasons are not equal.
    PictureLoadResult result(Status::CannotOpen);
    result.m_reason = reason;
    return result;
}

bool PictureLoadResult::hasReport() const
{
    // CutShort has a report although ok() is also true for it, so a caller that asks for reports
    // only after a failure would miss its warning.
    return m_status != Status::Loaded && m_status != Status::NotDecoded;
}

FileReport PictureLoadResult::report() const
{
    switch (m_status) {
    case Status::Unreadable:
        return FileReport::notAnImageFile();
    case Status::CannotOpen:
        return FileReport::readError(QStringLiteral("The image file specified cannot be opened: %1").arg(m_reason));
    case Status::LowOnResources:
        return FileReport::readError(QStringLiteral("Vantiro has detected that your system is low on resources, "
                                                    "please quit some programs and try again later"),
                                     FileReport::Tone::Warning);
    case Status::CutShort:
        return FileReport::readError(QStringLiteral("The image file specified ends before its picture does; "
                                                    "only the part that could be read is shown"),
                                     FileReport::Tone::Warning);
    case Status::StreamFailed:
        return configurationError("LPF@OP1");
    case Status::NoStream:
        return configurationError("LPF@OP2");
    case Status::Loaded:
    case Status::NotDecoded:
        // The silent statuses are listed rather than caught by a default, so a compiler can warn
        // about a status left out.
        break;
    }
    return {};
}
