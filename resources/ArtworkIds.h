#pragma once

// The numbered pictures of the programs: bitmaps, cursors and icons, each under the id its
// window names it by. Bitmaps, cursors and icons are separate id spaces (cursor 134 is not
// bitmap 134). The artwork generator draws one picture per id; Artwork looks them up.
namespace ArtworkIds {

// Picture button strips: five equal frames (normal, pressed, disabled, focused, spare).
constexpr int kBitmapButtonStrip184 = 184;  // 465 x 19, frames 93 x 19, flat fills
constexpr int kBitmapMoveUpStrip231 = 231;  // 95 x 25, frames 19 x 25, white double arrow up
constexpr int kBitmapMoveDownStrip232 = 232; // 95 x 25, frames 19 x 25, double arrow down

// Message box: the face and the figures, all with yellow (255, 255, 0) as transparent colour.
constexpr int kBitmapMsgBoxFace227 = 227;        // 280 x 196
constexpr int kBitmapFigureSmiling133 = 133;     // 79 x 106, confirmations
constexpr int kBitmapFigureSad134 = 134;         // 79 x 106, errors
constexpr int kBitmapFigureStartled135 = 135;    // 79 x 106, warnings
constexpr int kBitmapFigureQuestion137 = 137;    // 74 x 106, questions

// Main window.
constexpr int kBitmapDecoration144 = 144;      // 158 x 499, yellow transparent, drawn at (0, 28)
constexpr int kBitmapMainToolbar196 = 196;     // 7 buttons of 16 x 15: open .. clear all
constexpr int kBitmapDrawingToolbar140 = 140;  // 7 buttons of 16 x 15: pen .. redo
constexpr int kBitmapClipFrameLogo174 = 174;   // 75 x 17, white transparent
constexpr int kBitmapClipFramePicture175 = 175; // 75 x 31, white transparent
constexpr int kBitmapPenWhite195 = 195;        // 14 x 14 swatch beside the "White" radio
constexpr int kBitmapPenBlack228 = 228;        // 14 x 14 swatch beside the "Black" radio
constexpr int kBitmapSeparator198 = 198;       // 150 x 4, horizontal
constexpr int kBitmapSeparator199 = 199;       // 4 x 150, vertical
constexpr int kBitmapSeparator200 = 200;       // 230 x 4, horizontal
constexpr int kBitmapIndicatorIdle205 = 205;   // 12 x 12, slider not in use
constexpr int kBitmapIndicatorActive207 = 207; // 12 x 12, slider in use
constexpr int kBitmapArrowHorizontal211 = 211; // 22 x 13
constexpr int kBitmapArrowVertical212 = 212;   // 13 x 22
constexpr int kBitmapLinkOff215 = 215;         // 16 x 32, open chain: proportional off
constexpr int kBitmapLinkOn216 = 216;          // 16 x 32, closed chain: proportional on
constexpr int kBitmapLinkBracket217 = 217;     // 8 x 60, joins the two stretch edits

// Menu pictures, 16 x 16 each.
constexpr int kBitmapMenuHexString153 = 153;
constexpr int kBitmapMenuBinaryString155 = 155;
constexpr int kBitmapMenuSave156 = 156;
constexpr int kBitmapMenuExit158 = 158;
constexpr int kBitmapMenuOpen159 = 159;
constexpr int kBitmapMenuUndo161 = 161;
constexpr int kBitmapMenuRedo162 = 162;
constexpr int kBitmapMenuClear163 = 163;
constexpr int kBitmapMenuPen164 = 164;
constexpr int kBitmapMenuEraser165 = 165;
constexpr int kBitmapMenuLine166 = 166;
constexpr int kBitmapMenuBucketFill167 = 167;
constexpr int kBitmapMenuRectangleHollow168 = 168;
constexpr int kBitmapMenuRectangleSolid169 = 169;
constexpr int kBitmapMenuEllipseSolid170 = 170;
constexpr int kBitmapMenuEllipseHollow171 = 171;
constexpr int kBitmapMenuAbout172 = 172;
constexpr int kBitmapMenuInvert173 = 173;

// The preview control's toolbox picture.
constexpr int kBitmapPreviewToolbox1 = 1; // 16 x 15

// Cursors, 32 x 32 with their hot spots.
constexpr int kCursorClip134 = 134;   // hot spot (1, 1): the clip frame's top-left corner
constexpr int kCursorEraser143 = 143; // hot spot (8, 24): the middle of the eraser's face
constexpr int kCursorPen164 = 164;    // hot spot (2, 29): the pen's tip

// Icons, each at 16, 32 and 48 pixels.
constexpr int kIconConverter128 = 128; // the main program
constexpr int kIconWizard131 = 131;    // the configuration wizard
constexpr int kIconPreview1 = 1;       // the preview control (its about box)

constexpr int kIconSizes[] = {16, 32, 48};

struct CursorHotSpot {
    int id;
    int x;
    int y;
};
constexpr CursorHotSpot kCursorHotSpots[] = {
    {kCursorClip134, 1, 1},
    {kCursorEraser143, 8, 24},
    {kCursorPen164, 2, 29},
};

} // namespace ArtworkIds
