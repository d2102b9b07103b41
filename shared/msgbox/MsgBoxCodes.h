#pragma once

// The buttons codes of CMsgBoxDlg::Show: which buttons the box offers.
namespace MsgBoxButtons {
enum : int {
    Ok = 150,          // "OK" only, moved to the middle
    OkCancel = 151,    // "OK" and "Cancel"
    YesNo = 152,       // "&Yes" and "&No"
    RetryCancel = 153, // "&Retry" and "Cancel"
};
}

// The picture codes of CMsgBoxDlg::Show: the figure that sets the tone. Other codes show
// no figure.
namespace MsgBoxPicture {
enum : int {
    Confirmation = 100,
    Error = 101,
    Confirmation2 = 102,
    Question = 103,
    Warning = 104, // also questions about a missing setting
};
}

// Show's answers.
namespace MsgBoxAnswer {
enum : int {
    First = 1,  // OK, Yes or Retry
    Second = 2, // Cancel or No, and closing the box any other way
};
}

// The two copies of the box's template: the main program's, and the wizard's, whose message
// and heading fields differ by one dialog unit.
enum class MsgBoxLayout { Program, Wizard };
