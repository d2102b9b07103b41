// Writes gsm.xml, the countries and operators of the recipient dialog, from Debian's
// mobile-broadband-provider-info and iso-codes:
//   vantiro_gsmxml <serviceproviders.xml> <iso_3166-1.json> <gsm.xml>

#include "tools/gsmxml/CountryNames.h"
#include "tools/gsmxml/GsmXmlDocument.h"
#include "tools/gsmxml/ProviderCatalog.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Returns the exit status, so main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "vantiro_gsmxml: %s\n", qPrintable(message));
    return 1;
}

void warn(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        std::fprintf(stderr, "vantiro_gsmxml: warning: %s\n", qPrintable(warning));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name is the first argument, so three paths make four.
    if (args.size() != 4)
        return fail(QStringLiteral("usage: vantiro_gsmxml <serviceproviders.xml> <iso_3166-1.json> <gsm.xml>"));
    ProviderCatalog catalog;
    if (!catalog.read(args[1]))
        return fail(catalog.errorString());
    CountryNames names;
    if (!names.read(args[2]))
        return fail(names.errorString());
    // Both inputs must be read by now, as the constructor builds all entries and collects its
    // warnings from them.
    const GsmXmlDocument document(catalog, names);
    // Warnings are printed before writing, so they appear even when the write fails; they do not
    // change the exit status.
    warn(catalog.warnings());
    warn(document.warnings());
    QString error;
    if (!document.write(args[3], &error))
        return fail(error);
    return 0;
}
