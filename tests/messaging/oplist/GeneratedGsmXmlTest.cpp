// The gsm.xml that the build generates and installs, read as the recipient dialog reads it.

#include "messaging/oplist/GSMOpList.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kGenerated = QStringLiteral(VANTIRO_STAGE_DIR "/gsm.xml");
// Three digits, one blank, then two or three digits: "234 15" matches, "23415" and "234 1" do not.
const QRegularExpression kNetworkId(QStringLiteral("^[0-9]{3} [0-9]{2,3}$"));

std::optional<GSMCountry> country(const GSMOpList &list, const QString &code)
{
    // Held in a local so that both iterators below come from the same list. The match is returned
    // as a copy and so outlives it; a code that is not found gives nullopt.
    const QList<GSMCountry> countries = list.countries();
    const auto found = std::find_if(countries.cbegin(), countries.cend(), [&](const GSMCountry &c) { return c.code == code; });
    return found == countries.cend() ? std::nullopt : std::optional(*found);
}

QStringList codesOf(const GSMCountry &country)
{
    QStringList codes;
    for (const GSMOperator &op : country.operators)
        codes.append(op.code);
    return codes;
}

class GeneratedGsmXmlTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can take a loaded list
    // for granted.
    void SetUp() override { ASSERT_TRUE(m_list.Load()) << kGenerated.toStdString(); }

    GSMOpList m_list{kGenerated};
};

} // namespace

TEST_F(GeneratedGsmXmlTest, DeclaresTheCountsItHolds)
{
    QFile file(kGenerated);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Parses the file a second time without GSMOpList, which leaves out entries it rejects and so
    // could not reveal a loss by itself.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomElement countryList = document.documentElement().firstChildElement(QStringLiteral("CountryList"));
    const QList<GSMCountry> countries = m_list.countries();
    EXPECT_EQ(countryList.attribute(QStringLiteral("number")).toInt(), countries.size())
        << "every country entry is accepted";
    int index = 0;
    // Walks the file and the loaded list in step, which pairs the right entries only while the
    // loader keeps the file's order and skips no country.
    for (QDomElement entry = countryList.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement(), ++index) {
        // Stops before countries[index] would run past the end.
        ASSERT_LT(index, countries.size());
        EXPECT_EQ(entry.attribute(QStringLiteral("opcount")).toInt(), countries[index].operators.size())
            << entry.attribute(QStringLiteral("cname")).toStdString() << ": every operator entry is accepted";
    }
    // Counts that agree would also pass for a nearly empty file, so a minimum size is required as
    // well.
    EXPECT_GT(countries.size(), 100);
}

TEST_F(GeneratedGsmXmlTest, PakistanKeepsTheCodesTheSendJobKnows)
{
    // Pakistan is filed under its full name instead of a two-letter code. Two of its operators
    // have words as codes; the rest must be network ids starting with 410.
    const std::optional<GSMCountry> pakistan = country(m_list, QStringLiteral("Pakistan"));
    ASSERT_TRUE(pakistan);
    EXPECT_EQ(pakistan->name, QStringLiteral("Pakistan"));
    const QStringList codes = codesOf(*pakistan);
    EXPECT_TRUE(codes.contains(QStringLiteral("Mobilink"))) << codes.join(u'|').toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("U-Fone"))) << codes.join(u'|').toStdString();
    for (const QString &code : codes) {
        if (code != u"Mobilink" && code != u"U-Fone") {
            EXPECT_TRUE(code.startsWith(QStringLiteral("410 ")) && kNetworkId.match(code).hasMatch()) << code.toStdString();
        }
    }
}

TEST_F(GeneratedGsmXmlTest, UnitedKingdomOperatorsCarryTheirNetworkIds)
{
    const std::optional<GSMCountry> uk = country(m_list, QStringLiteral("GB"));
    ASSERT_TRUE(uk);
    EXPECT_EQ(uk->name, QStringLiteral("United Kingdom"));
    const QStringList codes = codesOf(*uk);
    EXPECT_TRUE(codes.contains(QStringLiteral("234 15"))) << codes.join(u'|').toStdString();
    // The prefix and the pattern are both needed: "234 x" passes the first alone, "410 01" the
    // second alone.
    for (const QString &code : codes)
        EXPECT_TRUE(code.startsWith(QStringLiteral("234 ")) && kNetworkId.match(code).hasMatch()) << code.toStdString();
}

TEST_F(GeneratedGsmXmlTest, NamesNeverRepeatWithinACountry)
{
    const QRegularExpression alpha2(QStringLiteral("^[A-Z]{2}$"));
    for (const GSMCountry &country : m_list.countries()) {
        EXPECT_TRUE(country.code == u"Pakistan" || alpha2.match(country.code).hasMatch()) << country.code.toStdString();
        // A new set for each country, so two countries may share an operator name.
        QSet<QString> names;
        for (const GSMOperator &op : country.operators) {
            EXPECT_FALSE(names.contains(op.name)) << country.name.toStdString() << ": " << op.name.toStdString();
            names.insert(op.name);
            // Pakistan is exempt because of its word codes, which have their own test above.
            if (country.code != u"Pakistan") {
                EXPECT_TRUE(kNetworkId.match(op.code).hasMatch()) << op.code.toStdString();
            }
        }
    }
}
