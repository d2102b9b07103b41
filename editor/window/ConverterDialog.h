#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/PixelGrid.h"
#include "bitmap/formats/FormatResult.h"
#include "editor/import/DrawingRaster.h"
#include "editor/model/ImageDocument.h"
#include "editor/window/CommandRouter.h"
#include "editor/window/ConversionHost.h"
#include "messaging/dialogs/SendDialogs.h"
#include "widgets/DialogTemplate.h"
#include "shared/msgbox/MsgBoxDlg.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

class ClientArea;
class CommandBars;
class CanvasDisplay;
class ConversionPanel;
class DialogRunner;
class FileDialogs;
struct FileReport;
class QAction;
class QLabel;
class QMenuBar;
class ProcessLauncher;
class SendJobStarter;
class UrlOpener;
class WindowSending;

// "Vantiro Logo Converter", the editor's main window. It builds the controls,
// routes every button, menu item, toolbar button and accelerator through one command table
// to the image document or the conversion panel, and draws the document into one raster of
// the 680 x 570 client area whenever the document says it changed. Escape and Enter never
// close it; Exit, the File menu's Exit and the close box end it after the save-changes
// prompt.
class ConverterDialog : public QDialog, private ConversionHost
{
    Q_OBJECT
public:
    // What makes the window's sending; the sending module's (SendingModule) by default.
    using SendingMaker = std::unique_ptr<WindowSending> (*)(QWidget *window, const SendDialogs::Seams &seams);

    // Where the window asks for file names, opens the help pages, runs its own dialogs,
    // starts send jobs, runs the gateway wizard and gets its sending from; null pointers mean
    // the desktop's own, the production send job launcher and the sending module. The seams
    // are not owned and must outlive the window.
    struct Seams
    {
        FileDialogs *fileDialogs;
        UrlOpener *urlOpener;
        DialogRunner *dialogRunner;
        SendJobStarter *jobStarter = nullptr;
        ProcessLauncher *processLauncher = nullptr;
        SendingMaker sendingMaker = nullptr;
    };

    explicit ConverterDialog(QWidget *parent = nullptr);
    explicit ConverterDialog(const Seams &seams, QWidget *parent = nullptr);
    // The same, drawing into raster, one of DrawingRaster::MainWindowSize made beforehand.
    ConverterDialog(const Seams &seams, DrawingRaster raster, QWidget *parent = nullptr);
    ~ConverterDialog() override;

    // Runs a command as if its control, menu item, toolbar button or accelerator was used.
    // Returns false when the id has no handler.
    bool runCommand(int id);
    // True when the id has a handler.
    bool hasCommand(int id) const { return m_commands.hasHandler(id); }
    // The menu update rule: a command without a handler is disabled; some follow the state.
    bool isMenuCommandEnabled(int id) const;
    bool isMenuCommandChecked(int id) const;

    const ImageDocument &document() const { return m_document; }
    ImageKind currentKind() const { return m_document.kind(); }
    const PixelGrid &grid(ImageKind kind) const { return m_document.grid(kind); }
    const UndoHistory &history() const { return m_document.history(); }
    bool isSaved() const { return m_document.isSaved(); }
    QString imagePath() const;
    DrawingTool activeTool() const { return m_document.tool(); }
    PenColour penColour() const { return m_document.penColour(); }
    QString statusText() const;

    ClientArea *clientArea() const { return m_client; }
    const DrawingRaster &raster() const { return m_raster; }
    QMenuBar *menuBar() const;
    QAction *toolbarAction(int id) const;
    QAction *menuAction(int id) const;
    // The main window's control with this id (the two darkness sliders included).
    QWidget *control(int id) const;
    // The bitmap a cursor kind shows over the client area: 0 for the arrow, else 134, 143 or 164.
    int cursorId() const { return m_cursorId; }

    // The fonts the window's text is drawn in: its controls', its push buttons', its tab
    // buttons' and the application's, which the menu bar takes.
    static QList<QFont> fonts();
    // The pictures the window draws in its first frame, as bitmap and icon ids (ArtworkIds.h).
    struct Pictures
    {
        QList<int> bitmaps;
        QList<int> icons;
    };
    static Pictures pictures();
    // True when a dropped file of this name is opened as a picture.
    static bool isAcceptedDropName(const QString &name);
    // Opens a picture file as Open Image does after its dialog.
    void openImage(const QString &path);
    // Opens a file the desktop handed over: a picture the reader decodes as Open Image does
    // after its dialog, unless it reads as a logo file; any other file as openLogoFile does.
    void openFile(const QString &path);

    // The send dialogs, the send jobs they started, the Outbox window and the outbox runner,
    // once a send, the Outbox window or the runner has needed them; null before, and when
    // the sending module cannot be loaded.
    WindowSending *sending() const { return m_sending.get(); }
    // How long after the window is first shown the outbox runner starts: neither the sending
    // module is loaded nor the outbox opened before the first frame.
    static constexpr int kRunnerDelayMs = 2000;

public slots:
    void reject() override;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction
    void buildControls();
    void bindCommands();
    void bindImageCommands();
    void initialState();
    void setButtonPictures();

    void connectDocument();

    // Enabling
    void setCommandEnabled(std::initializer_list<int> ids, bool enabled) override;
    void setCommandChecked(std::initializer_list<int> ids, bool checked) override;
    void updateUndoButtons();
    void enableEditedImageCommands();

    // Drawing
    void paintWindow();
    // Draws the current grid on the canvas and in the preview, and shows the raster.
    void redraw();
    void drawCells(const std::vector<GridCell> &cells);

    // Commands
    // Shows kind: its tab, texts and conversion. Returns false when kind was shown already
    // (only the hidden tab control follows); true once the conversion has redrawn the canvas.
    bool switchKind(ImageKind kind);
    void switchFromMenu(ImageKind kind);
    void onTabClicked(int id);
    void setKindTexts(ImageKind kind);
    bool promptSaveChanges();
    bool save();
    void load();
    void loadFile(const QString &path);
    // Opens a logo or picture file: a ".vtp" file as a picture, any other as a logo,
    // switching to that kind first, then loading it as Load does.
    void openLogoFile(const QString &path);
    void loadPeerFile(const QString &path);
    bool savePeerFile(const QString &path);
    void saveAndExit();
    void closeImage();
    void exitWindow();
    void selectTool(DrawingTool tool, const char *status);
    void selectPenColour(PenColour colour, const char *status);
    void showBitString();
    void showHexString();
    void showHelp();
    void showAbout();
    // The window's sending, made at the first call; null when it cannot be had.
    WindowSending *loadSending();
    // The same for a command the user gave, which is told when there is none.
    WindowSending *sendingForCommand();
    void setStatus(const QString &text);
    int showMessage(const QString &heading, const QString &text, int buttons, int picture);
    void showReport(const FileReport &report) override;
    bool confirmReplace(const QString &path);

    // Mouse
    void onLeftPressed(QPoint point);
    void onPointerMoved(QPoint point);
    void onLeftReleased();
    void onPointerLeft();
    void setCursorId(int id);

    // Activation
    void keepLogoAside();
    void restoreLogo();

    Seams m_seams;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<UrlOpener> m_ownUrlOpener;
    std::unique_ptr<DialogRunner> m_ownDialogRunner;

    DrawingRaster m_raster;
    std::unique_ptr<CanvasDisplay> m_display;
    ClientArea *m_client = nullptr;
    CDialogTemplate m_template;
    CommandRouter m_commands;
    CommandBars *m_bars = nullptr;
    QHash<QWidget *, int> m_clickablePictures;
    CMsgBoxDlg m_msgBox{this};

    ImageDocument m_document;
    // True from keeping the logo aside (the window hidden or inactive) until it is back.
    bool m_logoAside = false;
    // False until the first paint has shown the current kind's texts and conversion.
    bool m_kindShown = false;
    int m_cursorId = 0;
    bool m_closing = false;

    std::unique_ptr<ConversionPanel> m_conversion;
    bool m_runnerPlanned = false;
    bool m_sendingTried = false;
    // Last: its runner stops (after the call under way) before anything else goes.
    std::unique_ptr<WindowSending> m_sending;
};
