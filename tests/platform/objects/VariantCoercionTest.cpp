/*
 * Checks VariantCoercion::coerce against tables of input, target type and expected result. The
 * tables go to expectCases, which converts row after row and compares status, type and value; an
 * invalid expected value marks a row that must fail with TypeMismatch. The test on null texts
 * calls coerce directly, because comparing variants would not tell a null QString from an empty
 * one.
 */
#include "platform/objects/VariantCoercion.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case
{
    QVariant input;
    QMetaType target;
    QVariant expected; // invalid: the conversion must fail
};

const QMetaType Int16 = QMetaType::fromType<qint16>();
const QMetaType Int32 = QMetaType::fromType<qint32>();
const QMetaType Bool = QMetaType::fromType<bool>();
const QMetaType Text = QMetaType::fromType<QString>();

void expectCases(const std::initializer_list<Case> &cases)
{
    for (const Case &c : cases) {
        QVariant out;
        const HResult status = VariantCoercion::coerce(c.input, c.target, out);
        // Labels the row in a failure message. An invalid variant or target has no type name, and
        // fromLatin1 turns that null pointer into an empty text.
        const QString what = QStringLiteral("%1 (%2) to %3")
                                 .arg(c.input.toString(), QString::fromLatin1(c.input.metaType().name()),
                                      QString::fromLatin1(c.target.name()));
        if (!c.expected.isValid()) {
            EXPECT_EQ(status, ObjectStatus::TypeMismatch) << what.toStdString();
            continue;
        }
        // A fatal failure leaves expectCases, so the remaining rows of that table are not run.
        ASSERT_EQ(status, ObjectStatus::Ok) << what.toStdString();
        // QVariant compares numbers by value across types, so an int 5 equals a qint16 5; without
        // this check a result of the wrong type would pass the next line.
        EXPECT_EQ(out.metaType(), c.target) << what.toStdString();
        EXPECT_EQ(out, c.expected) << what.toStdString();
    }
}

} // namespace

TEST(VariantCoercionTest, IntegersAcceptWholeNumbersInRangeOnly)
{
    // The rows sit on both sides of each limit: 32767 fits a qint16 and 32768 does not; 1 << 31 is
    // 2147483648, one more than a qint32 holds. A double must be whole, and a text may have blanks
    // around the number but nothing else.
    expectCases({
        {QVariant(5), Int16, QVariant::fromValue(qint16(5))},
        {QVariant(32767), Int16, QVariant::fromValue(qint16(32767))},
        {QVariant(-32768), Int16, QVariant::fromValue(qint16(-32768))},
        {QVariant(32768), Int16, {}},
        {QVariant(-32769), Int16, {}},
        {QVariant(qlonglong(1) << 31), Int32, {}},
        {QVariant(uint(4294967295u)), Int32, {}},
        {QVariant(std::numeric_limits<qulonglong>::max()), Int32, {}},
        {QVariant(7.0), Int32, QVariant::fromValue(qint32(7))},
        {QVariant(7.5), Int32, {}},
        {QVariant(std::nan("")), Int32, {}},
        {QVariant(1e30), Int32, {}},
        {QVariant(QStringLiteral(" 42 ")), Int16, QVariant::fromValue(qint16(42))},
        {QVariant(QStringLiteral("4x")), Int16, {}},
        {QVariant(QString()), Int32, {}},
        {QVariant(true), Int32, QVariant::fromValue(qint32(1))},
        {QVariant(), Int32, {}},
        {QVariant(QVariantList{1}), Int32, {}},
    });
}

TEST(VariantCoercionTest, BoolAcceptsBoolsNumbersAndTruthTexts)
{
    // Any number but zero is true, negative and very large ones too. Texts are matched without
    // regard to case, yet "yes" is refused rather than read as false.
    expectCases({
        {QVariant(0), Bool, QVariant(false)},
        {QVariant(2), Bool, QVariant(true)},
        {QVariant(-1), Bool, QVariant(true)},
        {QVariant(std::numeric_limits<qulonglong>::max()), Bool, QVariant(true)},
        {QVariant(0.0), Bool, QVariant(false)},
        {QVariant(QStringLiteral("TRUE")), Bool, QVariant(true)},
        {QVariant(QStringLiteral("false")), Bool, QVariant(false)},
        {QVariant(QStringLiteral("1")), Bool, QVariant(true)},
        {QVariant(QStringLiteral("yes")), Bool, {}},
        {QVariant(), Bool, {}},
    });
}

TEST(VariantCoercionTest, TextKeepsNullApartFromEmpty)
{
    QVariant out;
    ASSERT_EQ(VariantCoercion::coerce(QVariant(QString()), Text, out), ObjectStatus::Ok);
    EXPECT_TRUE(out.toString().isNull());
    ASSERT_EQ(VariantCoercion::coerce(QVariant(), Text, out), ObjectStatus::Ok);
    // An invalid variant would also give a null text, so the type shows that a real, null QString
    // came back.
    EXPECT_EQ(out.metaType(), Text);
    EXPECT_TRUE(out.toString().isNull());
    ASSERT_EQ(VariantCoercion::coerce(QVariant(QStringLiteral("")), Text, out), ObjectStatus::Ok);
    EXPECT_FALSE(out.toString().isNull());
    EXPECT_TRUE(out.toString().isEmpty());
}

TEST(VariantCoercionTest, TextAcceptsWhatCanBeShownAsText)
{
    expectCases({
        {QVariant(12), Text, QVariant(QStringLiteral("12"))},
        {QVariant(QByteArray("abc")), Text, QVariant(QStringLiteral("abc"))},
        {QVariant(QVariantList{1, 2}), Text, {}},
    });
}

TEST(VariantCoercionTest, OtherTypesUseQVariantConversions)
{
    // A target that QVariant itself converts to works as well; an invalid target type fails like
    // an unsuitable value.
    expectCases({
        {QVariant(3), QMetaType::fromType<qint64>(), QVariant::fromValue(qint64(3))},
        {QVariant(QStringLiteral("x")), QMetaType::fromType<qint64>(), {}},
        {QVariant(3), QMetaType(), {}},
    });
}
