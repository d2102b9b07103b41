// The dialog-template builder: each kind becomes its widget at the converted place, styles
// are applied, controls are found by id, and a bad table builds nothing.

#include "widgets/DialogTemplate.h"

#include "widgets/PictureButton.h"
#include "widgets/TabButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QValidator>

#include <gtest/gtest.h>

using namespace ControlStyle;

TEST(DialogTemplateTest, EachKindBecomesItsWidgetAtTheConvertedPlace)
{
    // One table entry with the exact class and the pixel rectangle expected for it.
    struct Case {
        ControlEntry control;
        const char *className;
        QRect pixels;
    };
    // Each rectangle is the entry's place and size in dialog units, converted by 6/4 across and
    // 13/8 down. For id 1026, 370 * 6 / 4 = 555, 160 * 13 / 8 = 260, 60 * 6 / 4 = 90 and 12 * 13 /
    // 8 = 19.5, which rounds to 20. Some kinds share a class, such as MultiLineEdit and RichEdit,
    // both a QTextEdit.
    const Case cases[] = {
        {{1026, ControlKind::PictureButton, "&Open Image", 370, 160, 60, 12}, "CPictureButton", {555, 260, 90, 20}},
        {{1, ControlKind::PushButton, "OK", 221, 7, 32, 14}, "QPushButton", {332, 11, 48, 23}},
        {{1034, ControlKind::TabButton, QString(), 117, 21, 51, 12}, "CTabButton", {176, 34, 77, 20}},
        {{1030, ControlKind::StaticText, "Full Image", 313, 73, 40, 8}, "QLabel", {470, 119, 60, 13}},
        {{1100, ControlKind::GroupBox, "Stretch Image", 186, 164, 157, 62}, "QGroupBox", {279, 267, 236, 101}},
        {{1000, ControlKind::Edit, "x", 10, 10, 100, 12}, "QLineEdit", {15, 16, 150, 20}},
        {{1015, ControlKind::MultiLineEdit, QString(), 2, 43, 114, 54}, "QTextEdit", {3, 70, 171, 88}},
        {{1055, ControlKind::RichEdit, "128", 383, 64, 16, 9}, "QTextEdit", {575, 104, 24, 15}},
        {{1101, ControlKind::ComboBox, QString(), 10, 30, 80, 60}, "QComboBox", {15, 49, 120, 98}},
        {{1102, ControlKind::DropDownList, QString(), 10, 50, 80, 60}, "QComboBox", {15, 81, 120, 98}},
        {{1008, ControlKind::CheckBox, "Use proxy", 10, 70, 80, 10}, "QCheckBox", {15, 114, 120, 16}},
        {{1043, ControlKind::RadioButton, "Black", 368, 257, 30, 10}, "QRadioButton", {552, 418, 45, 16}},
        {{1051, ControlKind::Picture, QString(), 280, 56, 8, 8}, "QLabel", {420, 91, 12, 13}},
        {{1025, ControlKind::Frame, QString(), 5, 5, 20, 20}, "QFrame", {8, 8, 30, 33}},
        {{1032, ControlKind::Slider, QString(), 298, 56, 77, 11}, "QSlider", {447, 91, 116, 18}},
        {{1065, ControlKind::SpinButton, QString(), 284, 178, 10, 12}, "QSpinBox", {426, 289, 15, 20}},
        {{1103, ControlKind::List, QString(), 10, 90, 80, 40}, "QListWidget", {15, 146, 120, 65}},
        {{1022, ControlKind::TabControl, QString(), 145, 232, 16, 15}, "QTabBar", {218, 377, 24, 24}},
    };
    QWidget host;
    CDialogTemplate dialog;
    DialogLayout layout;
    // All kinds go into a single layout, so the ids in the table must differ: build refuses a
    // repeated one.
    for (const Case &c : cases)
        layout.controls.append(c.control);
    ASSERT_TRUE(dialog.build(&host, layout)) << qPrintable(dialog.errorString());
    for (const Case &c : cases) {
        QWidget *widget = dialog.widget(c.control.id);
        ASSERT_NE(widget, nullptr) << c.control.id;
        // The meta-object gives the most derived class that declares Q_OBJECT, so a plain
        // QPushButton in place of a CPictureButton would fail here, which a cast to the base class
        // would not show.
        EXPECT_STREQ(widget->metaObject()->className(), c.className) << c.control.id;
        EXPECT_EQ(widget->geometry(), c.pixels) << c.control.id;
        // The geometry is relative to the parent, so the rectangles hold only if the host itself
        // is the parent.
        EXPECT_EQ(widget->parentWidget(), &host);
    }
    // The entry's text ends up in a different property for each kind: a button's caption, a group
    // box's title, a text edit's content.
    EXPECT_EQ(dialog.control<QPushButton>(1026)->text(), QStringLiteral("&Open Image"));
    EXPECT_EQ(dialog.control<QGroupBox>(1100)->title(), QStringLiteral("Stretch Image"));
    EXPECT_EQ(dialog.control<QTextEdit>(1055)->toPlainText(), QStringLiteral("128"));
    // ComboBox and DropDownList are both a QComboBox and differ in whether the user can type into
    // them.
    EXPECT_TRUE(dialog.control<QComboBox>(1101)->isEditable());
    EXPECT_FALSE(dialog.control<QComboBox>(1102)->isEditable());
}

TEST(DialogTemplateTest, HostGetsTitleSizeAndDialogFont)
{
    QWidget host;
    CDialogTemplate dialog;
    ASSERT_TRUE(dialog.build(&host, {QStringLiteral("Vantiro Logo Converter"), 453, 351, {}}));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Vantiro Logo Converter"));
    // 453 * 6 / 4 = 679.5 rounds to 680, and 351 * 13 / 8 = 570.375 rounds to 570.
    EXPECT_EQ(host.size(), QSize(680, 570));
    // Equal minimum and maximum sizes mean that the user can't resize the dialog.
    EXPECT_EQ(host.minimumSize(), host.maximumSize());
    EXPECT_EQ(host.font().pointSize(), 8);

    QWidget untouched;
    untouched.resize(300, 200);
    untouched.setWindowTitle(QStringLiteral("Mine"));
    // An empty layout is valid. Its empty title and missing size leave the host's own as they
    // were.
    ASSERT_TRUE(CDialogTemplate().build(&untouched, {}));
    EXPECT_EQ(untouched.size(), QSize(300, 200));
    EXPECT_EQ(untouched.windowTitle(), QStringLiteral("Mine"));
}

TEST(DialogTemplateTest, StylesShapeTheControls)
{
    QWidget host;
    CDialogTemplate dialog;
    DialogLayout layout;
    // Styles are flags and can be combined, as in entry 3, which checks four of them on one edit
    // field.
    layout.controls = {
        {1, ControlKind::PictureButton, "Hidden", 0, 0, 50, 12, Hidden},
        {2, ControlKind::PictureButton, "Off", 0, 20, 50, 12, Disabled | DefaultButton},
        {3, ControlKind::Edit, "secret", 0, 40, 50, 12, Password | ReadOnly | Centred | NoBorder},
        {4, ControlKind::Edit, QString(), 0, 60, 50, 12, Number},
        {5, ControlKind::MultiLineEdit, "text", 0, 80, 50, 30, VScroll | NoBorder | ReadOnly},
        {6, ControlKind::PushButton, "Clip", 0, 120, 50, 12, Checkable},
        {7, ControlKind::Slider, QString(), 0, 140, 10, 50, Vertical},
        {8, ControlKind::StaticText, "count", 0, 200, 50, 8, RightAligned},
        {9, ControlKind::Frame, QString(), 0, 210, 50, 2, Etched},
    };
    ASSERT_TRUE(dialog.build(&host, layout));
    // A child of a window that isn't shown is never visible, so without this the check of the
    // Hidden style would pass for any control.
    host.show();
    EXPECT_FALSE(dialog.widget(1)->isVisible());
    EXPECT_FALSE(dialog.widget(2)->isEnabled());
    EXPECT_TRUE(dialog.control<QPushButton>(2)->isDefault());
    auto *password = dialog.control<QLineEdit>(3);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->isReadOnly());
    EXPECT_FALSE(password->hasFrame());
    // The alignment may hold a vertical flag as well, so only the horizontal bit is tested.
    EXPECT_TRUE(password->alignment() & Qt::AlignHCenter);
    auto *number = dialog.control<QLineEdit>(4);
    ASSERT_NE(number->validator(), nullptr);
    // validate takes the text and the cursor position by non-const reference, hence the variables.
    QString letters = QStringLiteral("12a");
    int position = 0;
    // Invalid, rather than Intermediate, means that the field won't accept the letter even while
    // the user is typing.
    EXPECT_EQ(number->validator()->validate(letters, position), QValidator::Invalid);
    auto *multi = dialog.control<QTextEdit>(5);
    EXPECT_EQ(multi->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(multi->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(multi->isReadOnly());
    EXPECT_TRUE(dialog.control<QPushButton>(6)->isCheckable());
    EXPECT_EQ(dialog.control<QSlider>(7)->orientation(), Qt::Vertical);
    EXPECT_TRUE(dialog.control<QLabel>(8)->alignment() & Qt::AlignRight);
    // An etched frame, here 50 units wide and 2 high, becomes a sunken horizontal line and not a
    // box.
    EXPECT_EQ(dialog.control<QFrame>(9)->frameShape(), QFrame::HLine);
    EXPECT_EQ(dialog.control<QFrame>(9)->frameShadow(), QFrame::Sunken);
}

TEST(DialogTemplateTest, LookupsMissTheWrongTypeAndUnknownIds)
{
    QWidget host;
    CDialogTemplate dialog;
    // Id 0 may occur more than once, unlike the repeated id 1 in BadTablesBuildNothing. The title
    // and size are left empty because only the lookups matter here.
    ASSERT_TRUE(dialog.build(&host, {QString(), 0, 0,
                                     {{1014, ControlKind::PictureButton, "E&xit", 370, 208, 60, 12},
                                      {0, ControlKind::StaticText, "Horizontal:", 190, 180, 40, 8},
                                      {0, ControlKind::StaticText, "Vertical:", 190, 200, 40, 8},
                                      {-1, ControlKind::GroupBox, "Move", 362, 275, 78, 48}}}));
    EXPECT_NE(dialog.control<CPictureButton>(1014), nullptr);
    // A control is found by its own class or a base class of it, but asking for an unrelated class
    // gives null, as an unknown id does.
    EXPECT_NE(dialog.control<QPushButton>(1014), nullptr);
    EXPECT_EQ(dialog.control<CTabButton>(1014), nullptr);
    EXPECT_EQ(dialog.widget(9999), nullptr);
    // Two labels were built with id 0, yet it finds neither, so such a control can't be reached by
    // its id.
    EXPECT_EQ(dialog.widget(0), nullptr);
    // Unnamed controls are built all the same.
    EXPECT_EQ(host.findChildren<QLabel *>().size(), 2);
}

// A control's id is kept in its object name, so idOf and objectName must stay the reverse of each
// other: 1014 goes into the name and comes back out of it.
TEST(DialogTemplateTest, ObjectNamesGiveBackTheirIds)
{
    QWidget host;
    CDialogTemplate dialog;
    ASSERT_TRUE(dialog.build(&host, {QString(), 0, 0, {{1014, ControlKind::PictureButton, "E&xit", 0, 0, 60, 12}}}));
    EXPECT_EQ(CDialogTemplate::idOf(dialog.widget(1014)), 1014);
    EXPECT_EQ(host.findChild<QWidget *>(CDialogTemplate::objectName(1014)), dialog.widget(1014));

    // Widgets a control holds or a dialog adds by itself are no controls.
    const struct {
        // Everything after "control" must be a number: "control1032" gives 1032, while no digits
        // or a trailing letter give 0. The name qt_spinbox_lineedit is the one Qt gives the edit
        // field inside a spin box.
        const char *name;
        int id;
    } names[] = {{"control1032", 1032}, {"qt_spinbox_lineedit", 0}, {"control", 0}, {"control12x", 0}, {"", 0}};
    for (const auto &named : names) {
        QWidget widget;
        widget.setObjectName(QString::fromLatin1(named.name));
        EXPECT_EQ(CDialogTemplate::idOf(&widget), named.id) << named.name;
    }
    // A null widget gives 0, the same answer as for a widget that is no control.
    EXPECT_EQ(CDialogTemplate::idOf(nullptr), 0);
}

TEST(DialogTemplateTest, BadTablesBuildNothing)
{
    // In both tables the bad entry comes last, after valid ones: here the third repeats id 1, and
    // in the other the second has a width of -5. Widgets for the earlier entries must not remain
    // either.
    const QList<ControlEntry> repeated = {{1, ControlKind::PushButton, "OK", 0, 0, 50, 12},
                                         {2, ControlKind::PushButton, "Cancel", 60, 0, 50, 12},
                                         {1, ControlKind::Edit, QString(), 0, 20, 50, 12}};
    const QList<ControlEntry> negative = {{1, ControlKind::PushButton, "OK", 0, 0, 50, 12},
                                         {3, ControlKind::Edit, QString(), 0, 20, -5, 12}};
    for (const QList<ControlEntry> &controls : {repeated, negative}) {
        QWidget host;
        CDialogTemplate dialog;
        EXPECT_FALSE(dialog.build(&host, {QStringLiteral("T"), 100, 100, controls}));
        EXPECT_FALSE(dialog.errorString().isEmpty());
        EXPECT_TRUE(host.findChildren<QWidget *>().isEmpty());
        // Id 1 is valid in the negative table, but after a failed build the lookup must not find
        // it.
        EXPECT_EQ(dialog.widget(1), nullptr);
        // The layout carries the title "T", so an empty title shows that a failed build leaves the
        // host's title alone as well.
        EXPECT_TRUE(host.windowTitle().isEmpty());
    }
    // Without a host there is nothing to build into, and build reports failure even for an empty
    // layout.
    EXPECT_FALSE(CDialogTemplate().build(nullptr, {}));
}
