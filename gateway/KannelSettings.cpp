/*
 * Builds a Kannel account from name and text pairs, starting from the defaults; unknown names are
 * ignored, and of duplicates the last one used wins.
 */
#include "gateway/KannelSettings.h"

#include "shared/ConfigNames.h"

KannelSettings KannelSettings::fromValues(const QList<QPair<QString, QString>> &values)
{
    KannelSettings settings;
    // Only the addresses are trimmed; spaces in the user, password or sender count as part of the
    // value.
    for (const auto &[name, text] : values) {
        if (name == ConfigNames::kUrl && !text.trimmed().isEmpty())
            settings.url = text.trimmed();
        else if (name == ConfigNames::kUserName)
            settings.user = text;
        else if (name == ConfigNames::kPassword)
            settings.password = text;
        else if (name == ConfigNames::kFrom)
            settings.from = text;
        else if (name == ConfigNames::kReportUrl && !text.trimmed().isEmpty())
            settings.reportUrl = text.trimmed();
    }
    return settings;
}
