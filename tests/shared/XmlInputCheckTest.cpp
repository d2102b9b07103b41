#include "shared/XmlInputCheck.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// A start tag named e with count attributes, each holding value.
QByteArray element(int count, const QByteArray &value = "v", const QByteArray &end = "/>")
{
    QByteArray tag = "<e";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"" + value + '"';
    return tag + end;
}

QByteArray utf16(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// Attribute definitions with defaults, which the parsers add to every element e.
QByteArray defaults(int count)
{
    QByteArray list = "<!DOCTYPE r [<!ATTLIST e";
    for (int i = 0; i < count; ++i)
        list += " d" + QByteArray::number(i) + " CDATA \"x\"";
    return list + ">]>";
}

constexpr int kMax = XmlInputCheck::kMaxAttributes;

} // namespace

TEST(XmlInputCheckTest, ElementsWithTooManyAttributesAreRefusedBeforeParsing)
{
    const QByteArray noise = "<!-- a=1 b=2 --><![CDATA[ <e a=1 b=2> ]]><?pi a=1 b=2?>" + QByteArray(200, '=');
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *problem; // a piece of the refusal; "" for accepted
    } cases[] = {
        {"as many as allowed", "<r>" + element(kMax) + "</r>", ""},
        {"one more", "<r>" + element(kMax + 1) + "</r>", "an element has more than 64 attributes (line 1)"},
        {"one more, later on", "<r>\n\n" + element(kMax + 1) + "</r>", "more than 64 attributes (line 3)"},
        {"equals signs in values", "<r>" + element(kMax, "x=y=z") + "</r>", ""},
        {"a quoted '>' does not end the tag", "<r>" + element(kMax + 1, "'>'") + "</r>", "more than 64 attributes"},
        {"equals signs outside tags", "<r>" + noise + element(kMax) + noise + "</r>", ""},
        // The parser never finishes this tag, so only a check that comes first can name it.
        {"refused before the end of the tag", "<r>" + element(kMax + 1, "v", ""), "more than 64 attributes"},
        {"the hostile file", "<r>" + element(200000) + "</r>", "more than 64 attributes"},
        {"UTF-16", utf16("<r>" + element(kMax + 1) + "</r>"), "more than 64 attributes"},
        // In UTF-16, U+2241 holds the byte of '"' and U+3D3D two bytes of '='.
        {"UTF-16 values", utf16("<r>" + element(kMax, "\xE2\x89\x81\xE3\xB4\xBD\xE3\xB4\xBD") + "</r>"), ""},
        {"declared defaults", defaults(kMax) + "<r><e/></r>", ""},
        {"too many declared defaults", defaults(kMax + 1) + "<r><e/></r>",
         "the document type declaration could give elements more than 64 attributes"},
        {"an element in an entity", "<!DOCTYPE r [<!ENTITY big '" + element(kMax + 1, "&#61;") + "'>]><r>&big;</r>",
         "the document type declaration"},
        {"a commented declaration", "<!DOCTYPE r [<!-- <!ATTLIST e " + QByteArray(100, '=') + "> --> ]><r/>", ""},
    };
    for (const auto &c : cases) {
        const QString problem = XmlInputCheck::problem(c.bytes);
        if (*c.problem) {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.name << ": " << problem.toStdString();
        } else {
            EXPECT_EQ(problem.toStdString(), "") << c.name;
        }
    }
}
