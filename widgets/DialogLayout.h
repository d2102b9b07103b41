#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The kinds of control a dialog template can hold, and the widget each one becomes.
enum class ControlKind {
    PushButton,    // QPushButton
    PictureButton, // CPictureButton (owner-painted from a picture strip)
    TabButton,     // CTabButton (two-state "Logo"/"Picture" box)
    StaticText,    // QLabel
    GroupBox,      // QGroupBox (its title is the text)
    Edit,          // QLineEdit, single line
    MultiLineEdit, // QTextEdit holding plain text, word-wrapped
    RichEdit,      // QTextEdit
    ComboBox,      // QComboBox, editable
    DropDownList,  // QComboBox, choose-only
    CheckBox,      // QCheckBox
    RadioButton,   // QRadioButton; radios of one host are exclusive
    Picture,       // QLabel showing a pixmap the owner sets
    Frame,         // QFrame, a plain rectangle
    Slider,        // QSlider, horizontal
    SpinButton,    // QSpinBox (the up-down arrows, usually beside a number edit)
    List,          // QListWidget
    TabControl,    // QTabBar
};

// Style flags of one control; combine with |.
namespace ControlStyle {
enum : quint32 {
    None = 0,
    Hidden = 1u << 0,        // created hidden
    Disabled = 1u << 1,      // created disabled
    ReadOnly = 1u << 2,      // edits and rich edits: no typing
    Centred = 1u << 3,       // text centred horizontally (edits, labels)
    NoBorder = 1u << 4,      // no frame around edits, lists and pictures
    VScroll = 1u << 5,       // multi-line edits and lists scroll vertically when needed
    Password = 1u << 6,      // single-line edit shows its text masked
    Number = 1u << 7,        // single-line edit accepts digits only
    DefaultButton = 1u << 8, // push and picture buttons: the dialog's default button
    Checkable = 1u << 9,     // push and picture buttons that stay down when clicked
    Vertical = 1u << 10,     // sliders standing upright
    RightAligned = 1u << 11, // text aligned right (edits, labels)
    Etched = 1u << 12,       // frames: an etched horizontal line across the frame's width
};
}

// One row of a dialog template. Position and size are dialog units; the builder converts
// them once (DialogUnits). Ids above zero name the control; several controls may share id 0
// or a negative id when nothing needs to find them (labels, group boxes).
struct ControlEntry {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    QString text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    quint32 styles = ControlStyle::None;
};

// A whole template: the host's title and client size (dialog units) and its controls, in
// creation order, which is also the keyboard focus order.
struct DialogLayout {
    QString title;  // empty leaves the host's title alone
    int width = 0;  // 0 leaves the host's size alone
    int height = 0;
    QList<ControlEntry> controls;
};
