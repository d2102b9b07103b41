/*
 * Checks how a GSMOpList reads a country and operator file, from fixture files and from files
 * written to temporary directories. One table drives most of the loading rules: each row loads a
 * file, then compares the result, the flattened list and the captured trace text. The other tests
 * cover what the table cannot: entity expansion, silence without the trace channel, reloads, files
 * changed on disk, and how the Fill methods treat the lists a caller passes in. Trace lines pass
 * through the process-wide Qt message handler, so a capture has to exist before Load runs and put
 * the old handler back afterwards.
 */
#include "messaging/oplist/GSMOpList.h"

#include "tests/shared/RegistryFixture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The directory macro must expand to a string literal, because it is joined to the rest of the
// path at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/oplist/fixtures/") + QString::fromLatin1(name);
}

// The list as one line, "name=code[op=code,op=code];...", every value exactly as read, so
// lost or trimmed characters show.
std::string summary(const GSMOpList &list)
{
    QStringList countries;
    for (const GSMCountry &country : list.countries()) {
        QStringList operators;
        for (const GSMOperator &op : country.operators)
            operators.append(op.name + u'=' + op.code);
        // A country Denmark with code DK and one operator TDC, code 238 01, becomes
        // "Denmark=DK[TDC=238 01]".
        countries.append(country.name + u'=' + country.code + u'[' + operators.join(u',') + u']');
    }
    // An empty list gives "", both after a failed load and after one that skipped every entry.
    // Only the loaded flag of a LoadCase tells the two apart.
    return countries.join(u';').toStdString();
}

// Collects the operator list's trace lines while it lives, with the trace channel on.
class TraceCapture
{
public:
    TraceCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("vantiro.oplist.debug=true"));
        // The buffer is static and outlives each capture, so lines left by the previous table row
        // would otherwise satisfy this row's check.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&TraceCapture::handle);
    }
    // Withdraws the filter rule as well as the handler. Left in force, the rule would keep the
    // channel on for later tests, and TracesNothingOnANormalRun would collect lines.
    ~TraceCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QString text() { return s_lines.join(u'\n'); }

private:
    // Static because Qt takes a plain function pointer with no user data, which is also why the
    // lines are kept in a static member. Messages of other categories are dropped, not passed on
    // to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "vantiro.oplist") == 0)
            s_lines.append(message);
    }

    static inline QStringList s_lines;
    // Captures share s_lines and each puts back the handler it found, so two of them must not be
    // alive at the same time.
    QtMessageHandler m_previous = nullptr;
};

struct LoadCase {
    const char *file;
    bool loaded;
    const char *countries; // summary() after the load
    const char *trace;     // a piece of the trace text the load must give; "" for none
};

// A row checks one piece of trace text, so skipped_entries.xml appears five times, once for each
// message looked for. Its rows also show that a rejected country or operator is left out without
// failing the load, whereas a missing or mismatched total fails it. The trace pieces are matched
// letter for letter, spelling included, so rewording a message in the loader means changing it
// here.
const LoadCase kLoadCases[] = {
    {"root_is_country_list.xml", false, "", "CountryList Not Found"},
    {"nested_first_wins.xml", true, "Deep=DP[Right=9]", ""},
    {"number_two_three_entries.xml", false, "", "Number of Countries Do Not Match"},
    {"number_leading_zero.xml", true, "Austria=AT[A1=232 01];Belgium=BE[Proximus=206 01]", ""},
    {"number_with_words.xml", true, "Austria=AT[A1=232 01];Belgium=BE[Proximus=206 01]", ""},
    {"number_blank_sign.xml", true, "Austria=AT[A1=232 01];Belgium=BE[Proximus=206 01]", ""},
    {"number_missing.xml", false, "", "TotalCountries is NULL"},
    {"number_empty.xml", false, "", "TotalCountries is NULL"},
    {"number_capitalised.xml", false, "", "TotalCountries is NULL"},
    {"skipped_entries.xml", true, "Kept=KP[With Code=11]", "Operator Count do not match for this country: Too Many"},
    {"skipped_entries.xml", true, "Kept=KP[With Code=11]",
     "Missing attribute values for this sub entry: Name ='Without Code' and Code = ''"},
    {"skipped_entries.xml", true, "Kept=KP[With Code=11]", "No Operators for this country: Emptied"},
    {"skipped_entries.xml", true, "Kept=KP[With Code=11]",
     "Not All attributes' values are available for this entry: Name ='Capital' and Code = '' and OpCount ='1'"},
    {"skipped_entries.xml", true, "Kept=KP[With Code=11]", "No Operators for this country: Zero"},
    {"values_as_written.xml", true, " Spaced = 44[O2 = 234 10];Trinidad & Tobago=TT[<bmobile>=374 12]", ""},
    {"all_skipped.xml", true, "", "Operator Count do not match for this country: Bad Count"},
    {"non_element_nodes.xml", true, "Denmark=DK[TDC=238 01]", "Name ='' and Code = '' and OpCount =''"},
    {"prefixed_attributes.xml", true, "Kept=KP[Plain Op=3]",
     "Not All attributes' values are available for this entry: Name ='Prefixed' and Code = '' and OpCount ='1'"},
    {"prefixed_attributes.xml", true, "Kept=KP[Plain Op=3]",
     "Missing attribute values for this sub entry: Name ='' and Code = '2'"},
    {"truncated.xml", false, "", "XML file Could'nt be loaded"},
    {"too_deep.xml", false, "", "XML file Could'nt be loaded"},
    {"too_many_attributes.xml", false, "", "XML file Could'nt be loaded"},
    {"no_such_file.xml", false, "", "XML file Could'nt be loaded"},
};

} // namespace

TEST(GSMOpListTest, LoadsByTheFileRules)
{
    for (const LoadCase &c : kLoadCases) {
        TraceCapture trace;
        GSMOpList list(fixture(c.file));
        EXPECT_EQ(list.Load(), c.loaded) << c.file;
        EXPECT_EQ(list.isLoaded(), c.loaded) << c.file;
        EXPECT_EQ(summary(list), c.countries) << c.file;
        // Every string contains the empty string, so rows with "" pass whatever was traced.
        EXPECT_TRUE(TraceCapture::text().contains(QString::fromUtf8(c.trace)))
            << c.file << ": " << TraceCapture::text().toStdString();
    }
}

TEST(GSMOpListTest, AListThatWouldOutgrowItsFileManyTimesFailsTheLoad)
{
    // Each three-byte reference brings a country with thirty operators.
    const QByteArray country = "<c cname='A' code='B' opcount='30'>" + QByteArray("<o oname='a' code='1'/>").repeated(30) + "</c>";
    // One country is 729 characters once expanded, so 10000 references stand for about 7.29
    // million characters and 300000 operators, from a file of about 31000 bytes.
    const int references = 10000;
    // The declared number equals the count of references, so the load cannot fail over a mismatch.
    // The trace check below confirms that the growth was the cause.
    const QByteArray bytes = "<!DOCTYPE g [<!ENTITY e \"" + country + "\">]><g><CountryList number='"
                             + QByteArray::number(references) + "'>" + QByteArray("&e;").repeated(references)
                             + "</CountryList></g>";
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/gsm.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TraceCapture trace;
    GSMOpList list(path);
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.countries().isEmpty());
    EXPECT_TRUE(TraceCapture::text().contains(QStringLiteral("times the size of the file"))) << TraceCapture::text().toStdString();

    GSMOpList few(path);
    QByteArray small = bytes;
    // Both replacements are needed: with only one, the declared number and the references would
    // disagree and the load would fail for that reason. Three references expand to 2187 characters
    // from a file of about 800 bytes, which stays within the limit.
    small.replace("number='10000'", "number='3'").replace(QByteArray("&e;").repeated(references), "&e;&e;&e;");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(small);
    file.close();
    ASSERT_TRUE(few.Load()) << "references as such are read";
    EXPECT_EQ(few.countries().size(), 3);
}

TEST(GSMOpListTest, TracesNothingOnANormalRun)
{
    QStringList lines;
    static QStringList *sink = &lines;
    // TraceCapture would switch the channel on, so a bare handler is used, one that keeps messages
    // of every category and level. Both files give trace text in the table above, so silence here
    // comes from the channel being off.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
    GSMOpList list(fixture("skipped_entries.xml"));
    list.Load();
    GSMOpList missing(fixture("no_such_file.xml"));
    missing.Load();
    // Removed before the check, and before the list it writes to goes out of scope.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
}

TEST(GSMOpListTest, EachLoadReplacesTheListAndAFailedOneEmptiesIt)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/gsm.xml");
    ASSERT_TRUE(QFile::copy(fixture("number_leading_zero.xml"), path));
    GSMOpList list(path);
    ASSERT_TRUE(list.Load());
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.countries().size(), 2) << "a reload replaces the list instead of adding to it";
    // QFile::copy does not overwrite, so the old file has to go first. The same list object then
    // loads the bad file and must drop the two countries it still holds.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(fixture("number_two_three_entries.xml"), path));
    EXPECT_FALSE(list.Load());
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(list.countries().isEmpty());
}

TEST(GSMOpListTest, ALoadSeesEveryChangeOfTheFile)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/gsm.xml");
    QFile source(fixture("number_leading_zero.xml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    QByteArray edited = original;
    edited.replace("Austria", "Ostmark"); // same size, so only the content tells
    // The third round returns to the first content, and each round uses a new list on the same
    // path. A result remembered by path or size would give the wrong name in the second or third
    // round.
    for (const QByteArray &bytes : {original, edited, original}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        GSMOpList list(path);
        ASSERT_TRUE(list.Load());
        EXPECT_EQ(list.countries().first().name, bytes == original ? QStringLiteral("Austria") : QStringLiteral("Ostmark"));
    }
}

TEST(GSMOpListTest, FillsNothingBeforeALoadOrAfterAFailedOne)
{
    const QList<GSMChoice> before{{QStringLiteral("kept"), QStringLiteral("K")}};
    // The empty name stands for no load at all; the other runs a load that fails. In both cases
    // the caller's lists must keep their entry.
    for (const char *file : {"", "number_missing.xml"}) {
        GSMOpList list(fixture("number_missing.xml"));
        if (*file)
            list.Load();
        QList<GSMChoice> countries = before;
        QList<GSMChoice> operators = before;
        EXPECT_FALSE(list.FillCountries(countries)) << file;
        EXPECT_FALSE(list.FillOperators(QStringLiteral("AT"), operators)) << file;
        EXPECT_EQ(countries, before) << file;
        EXPECT_EQ(operators, before) << file;
    }
}

TEST(GSMOpListTest, FillsChoicesInFileOrderWithTheFirstCountryOfACode)
{
    // The file's order differs from the alphabet, so sorting would show. Both countries share the
    // code XX: both are offered as choices, but a look-up by code reaches just the first one's
    // operators.
    GSMOpList list(fixture("same_code_twice.xml"));
    ASSERT_TRUE(list.Load());
    QList<GSMChoice> countries{{QStringLiteral("old"), QStringLiteral("O")}};
    ASSERT_TRUE(list.FillCountries(countries));
    const QList<GSMChoice> expectedCountries{{QStringLiteral("Zulu First"), QStringLiteral("XX")},
                                             {QStringLiteral("Alpha Second"), QStringLiteral("XX")}};
    EXPECT_EQ(countries, expectedCountries);
    QList<GSMChoice> operators;
    ASSERT_TRUE(list.FillOperators(QStringLiteral("XX"), operators));
    EXPECT_EQ(operators, (QList<GSMChoice>{{QStringLiteral("First Op"), QStringLiteral("1")}}));
}

TEST(GSMOpListTest, AnUnknownCountryCodeEmptiesTheOperators)
{
    GSMOpList list(fixture("values_as_written.xml"));
    ASSERT_TRUE(list.Load());
    QList<GSMChoice> operators{{QStringLiteral("old"), QStringLiteral("O")}};
    // On a loaded list an unknown code clears the caller's operators, unlike a list that is not
    // loaded, which leaves them alone. The stored code is " 44" with a leading blank, so "44" does
    // not match.
    EXPECT_FALSE(list.FillOperators(QStringLiteral("44"), operators)) << "codes match exactly, blanks included";
    EXPECT_TRUE(operators.isEmpty());
    ASSERT_TRUE(list.FillOperators(QStringLiteral(" 44"), operators));
    EXPECT_EQ(operators, (QList<GSMChoice>{{QStringLiteral("O2 "), QStringLiteral(" 234 10")}}));
}

TEST(GSMOpListTest, LooksForGsmXmlInTheInstallationDirectory)
{
    // The install path is set first, since the list below is given no path and has to find the
    // directory itself.
    RegistryFixture::setInstallPath(QStringLiteral("Vantiro"), QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/oplist/fixtures"));
    GSMOpList list;
    EXPECT_EQ(list.path(), QStringLiteral(VANTIRO_SOURCE_DIR "/tests/messaging/oplist/fixtures/gsm.xml"));
}
