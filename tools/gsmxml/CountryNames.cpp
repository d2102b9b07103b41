/*
 * Fills the code-to-name table from the "3166-1" array of a JSON file. A look-up finds nothing
 * until a read has succeeded.
 */
#include "tools/gsmxml/CountryNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool CountryNames::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonArray entries = document.object().value(QStringLiteral("3166-1")).toArray();
    for (const QJsonValue &entry : entries) {
        const QJsonObject object = entry.toObject();
        const QString code = object.value(QStringLiteral("alpha_2")).toString();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (!code.isEmpty() && !name.isEmpty())
            m_names.insert(code, name);
    }
    // Malformed JSON, a missing "3166-1" array and entries lacking either string all end with
    // nothing inserted, so this one check covers them.
    if (m_names.isEmpty()) {
        m_error = QStringLiteral("%1: no country names (%2)").arg(path, parseError.errorString());
        return false;
    }
    return true;
}
