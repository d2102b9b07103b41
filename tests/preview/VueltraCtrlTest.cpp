#include "bitmap/BitString.h"
#include "platform/objects/ObjectServices.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kClassId = QStringLiteral("{2CFB2615-B849-4DA3-B38F-0210A6CC4168}");
constexpr QRgb kBackground = 0xFF3E7C84; // red 62, green 124, blue 132
constexpr QRgb kBlack = 0xFF000000;
// Larger than a picture, so that the area around the image shows too.
constexpr int kControlWidth = 80;
constexpr int kControlHeight = 32;

using Pattern = std::function<bool(int row, int col)>;

bool diagonals(int row, int col)
{
    return (row + 2 * col) % 5 == 0;
}

bool crosses(int row, int col)
{
    return row % 4 == 1 || col % 9 == 3;
}

// The bit string of kind drawn by pattern. On cells alternate between "1" and "2": every
// character but "0" is an on pixel.
QString bitsOf(ImageKind kind, const Pattern &pattern)
{
    QString bits = BitString::header(kind);
    for (int r = 0; r < ImageKinds::height(kind); ++r) {
        for (int c = 0; c < ImageKinds::kWidth; ++c)
            bits.append(pattern(r, c) ? ((r + c) % 2 ? QLatin1Char('2') : QLatin1Char('1')) : QLatin1Char('0'));
    }
    return bits;
}

// The colour the control should show at (col, row): pattern inside the image's rows and
// columns, background everywhere else.
QRgb expected(int rows, const Pattern &pattern, int row, int col)
{
    if (row >= rows || col >= ImageKinds::kWidth)
        return kBackground;
    return pattern(row, col) ? kBlack : kBackground;
}

// Counts the pixels of shown that differ from the rule; reports the first one.
int mismatches(const QImage &shown, const std::function<QRgb(int row, int col)> &rule)
{
    int count = 0;
    for (int r = 0; r < shown.height(); ++r) {
        for (int c = 0; c < shown.width(); ++c) {
            const QRgb want = rule(r, c);
            const QRgb got = shown.pixel(c, r);
            if (got != want) {
                if (count == 0)
                    ADD_FAILURE() << "first difference at column " << c << ", row " << r << ": "
                                  << std::hex << got << " instead of " << want;
                ++count;
            }
        }
    }
    return count;
}

// One preview control created as the send dialog creates it: by class id through the
// object services of the staged installation, as a child of a host window.
class VueltraCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_EQ(m_services.create(kClassId, m_control, &m_host, &error), ObjectStatus::Ok) << error.toStdString();
        m_widget = qobject_cast<QWidget *>(m_control.object());
        ASSERT_NE(m_widget, nullptr);
        EXPECT_EQ(m_widget->parentWidget(), &m_host);
        m_widget->setGeometry(0, 0, kControlWidth, kControlHeight);
    }

    void setImage(const QString &bits)
    {
        ASSERT_EQ(m_control.setProperty(QStringLiteral("ImageStr"), bits), ObjectStatus::Ok);
    }

    // What the control shows after a painting.
    QImage shown() const
    {
        return m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    ObjectServices m_services{QStringLiteral(VANTIRO_STAGE_DIR)};
    QWidget m_host;
    DispatchObject m_control;
    QWidget *m_widget = nullptr;
};

} // namespace

TEST_F(VueltraCtrlTest, PropertiesStartEmptyAndKeepWhatIsSet)
{
    QVariant value;
    ASSERT_EQ(m_control.getProperty(QStringLiteral("ImageStr"), value), ObjectStatus::Ok);
    EXPECT_EQ(value.toString(), QString());
    ASSERT_EQ(m_control.getProperty(QStringLiteral("ImageType"), value), ObjectStatus::Ok);
    EXPECT_EQ(value.toInt(), 0);

    ASSERT_EQ(m_control.setProperty(QStringLiteral("ImageType"), qint32(2)), ObjectStatus::Ok);
    ASSERT_EQ(m_control.getProperty(QStringLiteral("ImageType"), value), ObjectStatus::Ok);
    EXPECT_EQ(value.toInt(), 2);
    EXPECT_EQ(mismatches(shown(), [](int, int) { return kBackground; }), 0) << "ImageType draws nothing";
}

TEST_F(VueltraCtrlTest, LogoAndPictureAreDrawnPixelForPixel)
{
    struct Case {
        const char *name;
        ImageKind kind;
        Pattern pattern;
    };
    for (const Case &test : {Case{"logo", ImageKind::Logo, diagonals}, Case{"picture", ImageKind::Picture, crosses}}) {
        SCOPED_TRACE(test.name);
        setImage(bitsOf(test.kind, test.pattern));
        const int rows = ImageKinds::height(test.kind);
        EXPECT_EQ(mismatches(shown(), [&](int r, int c) { return expected(rows, test.pattern, r, c); }), 0);
    }
}

// A complete image replaces the one before it entirely: nothing of a taller picture is left
// under a logo.
TEST_F(VueltraCtrlTest, ALogoSetAfterAPictureClearsThePicturesLowerRows)
{
    setImage(bitsOf(ImageKind::Picture, crosses));
    shown();
    setImage(bitsOf(ImageKind::Logo, diagonals));
    const int logoRows = ImageKinds::height(ImageKind::Logo);
    EXPECT_EQ(mismatches(shown(), [&](int r, int c) { return expected(logoRows, diagonals, r, c); }), 0);
}

// Only complete strings are drawn; any other length keeps the image on screen as it was
// and reads nothing beyond the string's end.
TEST_F(VueltraCtrlTest, IncompleteOrOverlongStringsDrawNothingNew)
{
    setImage(bitsOf(ImageKind::Logo, diagonals));
    const QImage before = shown();
    for (const int length : {1, 32, 1039, 1041, 2047, 2049, 3000}) {
        SCOPED_TRACE(length);
        const QString bits(length, QLatin1Char('1'));
        setImage(bits);
        QVariant stored;
        ASSERT_EQ(m_control.getProperty(QStringLiteral("ImageStr"), stored), ObjectStatus::Ok);
        EXPECT_EQ(stored.toString(), bits);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(VueltraCtrlTest, LoadImageStoresTheStringForTheNextPainting)
{
    const QString bits = bitsOf(ImageKind::Logo, crosses);
    QVariant loaded;
    ASSERT_EQ(m_control.call(QStringLiteral("LoadImage"), {bits}, &loaded), ObjectStatus::Ok);
    EXPECT_TRUE(loaded.toBool());
    QVariant stored;
    ASSERT_EQ(m_control.getProperty(QStringLiteral("ImageStr"), stored), ObjectStatus::Ok);
    EXPECT_EQ(stored.toString(), bits);
    const int rows = ImageKinds::height(ImageKind::Logo);
    EXPECT_EQ(mismatches(shown(), [&](int r, int c) { return expected(rows, crosses, r, c); }), 0);
}

TEST_F(VueltraCtrlTest, AboutBoxShowsTheVersionAndOkClosesIt)
{
    ASSERT_EQ(m_control.call(QStringLiteral("AboutBox"), {}), ObjectStatus::Ok);
    QDialog *about = m_widget->findChild<QDialog *>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Vueltra Control"));
    QStringList texts;
    for (const QLabel *label : about->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Vueltra Control, Version 1.0")));

    QPushButton *ok = about->findChild<QPushButton *>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_widget->findChild<QDialog *>(), nullptr);
}

TEST(VueltraPropPageTest, PropertyPageIsAnEmptyGeneralPage)
{
    const ObjectServices services(QStringLiteral(VANTIRO_STAGE_DIR));
    for (const QString &name : {QStringLiteral("VUELTRA.VueltraPropPage.1"), QStringLiteral("{67356c09-69d9-4457-87c6-9b839c450df9}")}) {
        SCOPED_TRACE(name.toStdString());
        QWidget host;
        DispatchObject page;
        ASSERT_EQ(services.create(name, page, &host), ObjectStatus::Ok);
        const auto *widget = qobject_cast<QWidget *>(page.object());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowTitle(), QStringLiteral("General"));
        EXPECT_EQ(widget->size(), QSize(375, 101)); // 250 x 62 dialog units
        EXPECT_TRUE(widget->findChildren<QWidget *>().isEmpty());
    }
}

TEST(VueltraFactoryTest, ControlIsCreatedByItsNameAndOtherNamesAreNotServed)
{
    const ObjectServices services(QStringLiteral(VANTIRO_STAGE_DIR));
    DispatchObject control;
    ASSERT_EQ(services.create(QStringLiteral("VUELTRA.VueltraCtrl.1"), control), ObjectStatus::Ok);
    EXPECT_NE(qobject_cast<QWidget *>(control.object()), nullptr);
    DispatchObject other;
    EXPECT_EQ(services.create(QStringLiteral("VUELTRA.VueltraCtrl.2"), other), ObjectStatus::ClassNotRegistered);
}
