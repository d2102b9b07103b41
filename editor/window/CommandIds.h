#pragma once

// Ids of the main window's controls, menu items, toolbar buttons and accelerator commands.
// A control's id is also the id of the command it posts, so one table names both.
namespace CommandId {

// Main window: push buttons
constexpr int OpenImage = 1026;
constexpr int LoadFile = 1036;
constexpr int SaveFile = 1013;
constexpr int Exit = 1014;
constexpr int Send = 1047;
constexpr int SendTextSms = 1048;
constexpr int ClipImage = 1002;
constexpr int SaveAndExit = 1035;
constexpr int ClearButton = 1003;
constexpr int MoveLeft = 1090;
constexpr int MoveRight = 1089;
constexpr int MoveUp = 1091;
constexpr int MoveDown = 1092;

// Main window: kind switches and status
constexpr int TabLogo = 1034;
constexpr int TabPicture = 1037;
constexpr int TabControl = 1022;
constexpr int StatusText = 1016;
constexpr int HiddenFrame = 1025;

// Main window: darkness sliders, their labels, value boxes and indicators
constexpr int FullSlider = 1032;
constexpr int ClipSlider = 1033;
constexpr int FullLabel = 1030;
constexpr int ClipLabel = 1029;
constexpr int FullValue = 1055;
constexpr int ClipValue = 1057;
constexpr int FullIndicatorOff = 1051;
constexpr int ClipIndicatorOff = 1052;
constexpr int FullIndicatorOn = 1054;
constexpr int ClipIndicatorOn = 1056;

// Main window: stretch controls
constexpr int StretchWidth = 1064;
constexpr int StretchWidthSpin = 1065;
constexpr int StretchHeight = 1066;
constexpr int StretchHeightSpin = 1067;
constexpr int ArrowHorizontal = 1077;
constexpr int ArrowVertical = 1078;
constexpr int LinkOff = 1071;
constexpr int LinkOn = 1072;
constexpr int LinkToggle = 1073;

// Main window: pen colour
constexpr int PenWhite = 1044;
constexpr int PenBlack = 1043;

// The main window's menu
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 32797;
constexpr int FileExit = 32792;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int EditClear = 57632;
constexpr int EditSelectAll = 32798;
constexpr int ToolsBinaryString = 32799;
constexpr int ToolsHexString = 32800;
constexpr int ToolsInvert = 32808;
constexpr int ToolsOutbox = 32850;
constexpr int ImageLogo = 32801;
constexpr int ImagePicture = 32802;
constexpr int ImageStartupLogo = 32803;
constexpr int DrawEraser = 32809;
constexpr int DrawPen = 32804;
constexpr int DrawLine = 32814;
constexpr int DrawRectSolid = 32810;
constexpr int DrawRectHollow = 32811;
constexpr int DrawEllipseSolid = 32812;
constexpr int DrawEllipseHollow = 32813;
constexpr int DrawBucketFill = 32815;
constexpr int HelpContents = 32821;
constexpr int HelpAbout = 32816;

// Main toolbar (bitmap 196)
constexpr int MainOpen = 32840;
constexpr int MainUndo = 32841;
constexpr int MainRedo = 32842;
constexpr int MainSave = 32843;
constexpr int MainLoad = 32844;
constexpr int MainClip = 32845;
constexpr int MainClear = 32846;

// Drawing toolbar (bitmap 140)
constexpr int DrawingPen = 32771;
constexpr int DrawingEraser = 32772;
constexpr int DrawingInvert = 32773;
constexpr int DrawingClear = 32774;
constexpr int DrawingClip = 32775;
constexpr int DrawingUndo = 32776;
constexpr int DrawingRedo = 32777;

} // namespace CommandId
