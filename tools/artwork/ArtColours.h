#pragma once

#include <QColor>

// The palette every picture is drawn from: the dark teal of the dialogs and its shades.
namespace ArtColours {

inline const QColor kTeal{62, 124, 132};       // dialog background
inline const QColor kDarkTeal{37, 73, 73};     // normal button fill
inline const QColor kDeepTeal{0, 74, 74};      // disabled button fill
inline const QColor kBrightTeal{0, 174, 174};  // focused button fill, accents
inline const QColor kPanel{20, 46, 50};        // dark panels
inline const QColor kInk{24, 40, 44};          // outlines
inline const QColor kPaper{250, 252, 252};     // white parts of glyphs
inline const QColor kLight{150, 205, 210};     // highlights on teal
inline const QColor kSkin{255, 224, 189};      // the figures' faces and hands
inline const QColor kYellowKey{255, 255, 0};   // transparent colour of message box and window art
inline const QColor kWhiteKey{255, 255, 255};  // transparent colour of the clip frames
inline const QColor kHandsetScreen{151, 152, 148}; // the handset display's off colour

} // namespace ArtColours
