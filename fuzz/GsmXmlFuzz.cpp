// gsm.xml from any bytes, read as the recipient dialog reads it. A load never crashes or
// hangs; a failed one leaves an empty list that fills nothing; a successful one holds only
// countries with a name, a code and at least one operator with both, fills the country
// choices in list order and, for each code, the operators of the first country with it. A
// second load of the same bytes gives the same list.

#include "fuzz/FuzzSandbox.h"

#include "messaging/oplist/GSMOpList.h"

#include <QStringList>

#include <algorithm>

namespace {

QString describe(const GSMOpList &list)
{
    QStringList parts;
    for (const GSMCountry &country : list.countries()) {
        parts << country.name << country.code;
        for (const GSMOperator &op : country.operators)
            parts << op.name << op.code;
        parts << QStringLiteral("\n");
    }
    return parts.join(QChar(0));
}

void checkFilled(const GSMOpList &list)
{
    const QList<GSMCountry> records = list.countries();
    QList<GSMChoice> countries;
    FuzzSandbox::check(list.FillCountries(countries), "a loaded list fills no countries");
    FuzzSandbox::check(countries.size() == records.size(), "a country choice is missing or extra");
    for (qsizetype i = 0; i < countries.size(); ++i) {
        const GSMCountry &country = records[i];
        FuzzSandbox::check(countries[i] == GSMChoice{country.name, country.code}, "a country choice differs");
        FuzzSandbox::check(!country.name.isEmpty() && !country.code.isEmpty(), "a country without name or code");
        FuzzSandbox::check(!country.operators.isEmpty(), "a country without operators");
        for (const GSMOperator &op : country.operators)
            FuzzSandbox::check(!op.name.isEmpty() && !op.code.isEmpty(), "an operator without name or code");
        QList<GSMChoice> operators;
        FuzzSandbox::check(list.FillOperators(country.code, operators), "a listed code fills no operators");
        const auto first = std::find_if(records.cbegin(), records.cend(),
                                        [&](const GSMCountry &c) { return c.code == country.code; });
        FuzzSandbox::check(operators.size() == first->operators.size(), "the operators are not the first country's");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSandbox::instance().writeFile(QStringLiteral("gsm.xml"), FuzzSandbox::bytes(data, size));
    GSMOpList list(path);
    const bool loaded = list.Load();
    FuzzSandbox::check(loaded == list.isLoaded(), "Load's result and the loaded flag differ");
    if (!loaded) {
        QList<GSMChoice> untouched{{QStringLiteral("kept"), QStringLiteral("K")}};
        FuzzSandbox::check(list.countries().isEmpty(), "a failed load left countries");
        FuzzSandbox::check(!list.FillCountries(untouched) && untouched.size() == 1, "a failed load filled a list");
        return 0;
    }
    checkFilled(list);
    GSMOpList again(path);
    FuzzSandbox::check(again.Load() && describe(again) == describe(list), "the same bytes loaded differently");
    return 0;
}
