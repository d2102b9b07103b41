/*
 * Builds the main window around one raster and turns input into commands or document calls.
 * Buttons, menus, toolbars and clickable pictures go through a command table keyed by id, whose
 * handlers mostly change the document; the document's signals then redraw the canvas and preview
 * and set the undo buttons. Picture work goes to the conversion panel, which calls back through
 * the host interface to enable commands and show failures. Requests to close are held back until
 * m_closing is set, so that unsaved changes can be asked about first.
 */
#include "editor/window/ConverterDialog.h"

#include "bitmap/BitString.h"
#include "editor/window/CanvasGeometry.h"
#include "bitmap/HexString.h"
#include "editor/import/LogoFileFormats.h"
#include "editor/import/PictureFormats.h"
#include "editor/model/LogoFile.h"
#include "editor/window/AboutDlg.h"
#include "editor/window/CommandBars.h"
#include "editor/window/CanvasDisplay.h"
#include "editor/window/ClientArea.h"
#include "editor/window/CodeStringDlg.h"
#include "editor/window/CommandIds.h"
#include "editor/window/ConversionPanel.h"
#include "editor/window/ConverterLayout.h"
#include "editor/window/LogoFileFilters.h"
#include "editor/window/SendingModule.h"
#include "editor/window/WindowSending.h"
#include "widgets/DesktopUrlOpener.h"
#include "widgets/ModalDialogRunner.h"
#include "editor/window/QtFileDialogs.h"
#include "editor/window/ToolbarTemplate.h"
#include "widgets/HoverReset.h"
#include "widgets/PictureButton.h"
#include "widgets/TabButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/ButtonSkin.h"
#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "shared/InstallPath.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace CommandId;

namespace {

const QString kTitle = QStringLiteral("Vantiro Logo Converter");
constexpr int kMaxDropName = 255;
// The result the window ends with after "Save & Exit"; the program's exit code.
constexpr int kSavedAndExited = 1;

// The picture controls and the bitmap each shows.
constexpr std::pair<int, int> kPictureControls[] = {
    {FullIndicatorOff, ArtworkIds::kBitmapIndicatorIdle205}, {ClipIndicatorOff, ArtworkIds::kBitmapIndicatorIdle205},
    {FullIndicatorOn, ArtworkIds::kBitmapIndicatorActive207}, {ClipIndicatorOn, ArtworkIds::kBitmapIndicatorActive207},
    {ArrowHorizontal, ArtworkIds::kBitmapArrowHorizontal211}, {ArrowVertical, ArtworkIds::kBitmapArrowVertical212},
    {LinkOff, ArtworkIds::kBitmapLinkOff215}, {LinkOn, ArtworkIds::kBitmapLinkOn216},
    {LinkToggle, ArtworkIds::kBitmapLinkBracket217},
    {ArtworkIds::kBitmapPenWhite195, ArtworkIds::kBitmapPenWhite195},
    {ArtworkIds::kBitmapPenBlack228, ArtworkIds::kBitmapPenBlack228},
    {ArtworkIds::kBitmapSeparator198, ArtworkIds::kBitmapSeparator198},
    {ArtworkIds::kBitmapSeparator199, ArtworkIds::kBitmapSeparator199},
    {ArtworkIds::kBitmapSeparator200, ArtworkIds::kBitmapSeparator200}};

QString saveAndExitFilter(ImageKind kind)
{
    return kind == ImageKind::Logo ? QStringLiteral("Vantiro Logo Files (*.vtl)|*.vtl||")
                                   : QStringLiteral("Vantiro Picture Files (*.vtp)|*.vtp||");
}


} // namespace

// Both short constructors end in the one that takes a raster, so the window is set up in one
// place, and null seams are replaced there.
ConverterDialog::ConverterDialog(QWidget *parent)
    : ConverterDialog(Seams{nullptr, nullptr, nullptr, nullptr, nullptr}, parent)
{
}

ConverterDialog::ConverterDialog(const Seams &seams, QWidget *parent)
    : ConverterDialog(seams, DrawingRaster(DrawingRaster::MainWindowSize), parent)
{
}

// The raster is moved into m_raster and the display is built on that member. The parameter has
// been moved from by then, so the body must use m_raster.
ConverterDialog::ConverterDialog(const Seams &seams, DrawingRaster raster, QWidget *parent)
    : QDialog(parent)
    , m_seams(seams)
    , m_raster(std::move(raster))
    , m_display(std::make_unique<CanvasDisplay>(m_raster))
{
    // Each of these three seams gets a default owned by the window when it is null. The runner
    // comes first because the default file dialogs are built on it.
    if (!m_seams.dialogRunner) {
        m_ownDialogRunner = std::make_unique<ModalDialogRunner>();
        m_seams.dialogRunner = m_ownDialogRunner.get();
    }
    if (!m_seams.fileDialogs) {
        m_ownFileDialogs = std::make_unique<QtFileDialogs>(*m_seams.dialogRunner);
        m_seams.fileDialogs = m_ownFileDialogs.get();
    }
    if (!m_seams.urlOpener) {
        m_ownUrlOpener = std::make_unique<DesktopUrlOpener>();
        m_seams.urlOpener = m_ownUrlOpener.get();
    }
    setWindowTitle(kTitle);
    setWindowIcon(Artwork::icon(ArtworkIds::kIconConverter128));
    // The explicit list has no maximise button, which suits the fixed size that the layout sets
    // below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    m_raster.fill(QRect(QPoint(0, 0), m_raster.size()), ProgramColours::kBackground);

    m_client = new ClientArea(m_raster, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_client);

    // The order matters from here on. The panel's constructor already calls setCommandEnabled and
    // setCommandChecked on this window, so the controls and the bars must exist before it.
    // bindCommands captures the panel and so follows it, and paintWindow comes last, showing a
    // kind for the first time.
    buildControls();
    m_bars = new CommandBars(this, m_client, m_commands,
                             {[this](int id) { return isMenuCommandEnabled(id); },
                              [this](int id) { return isMenuCommandChecked(id); }});
    layout->setMenuBar(m_bars->menuBar());
    m_conversion = std::make_unique<ConversionPanel>(static_cast<ConversionHost &>(*this), m_document, m_raster, m_template, m_client);
    connectDocument();
    bindCommands();
    initialState();
    paintWindow();
}

// Defaulted here, where the classes held through unique_ptr are complete, as deleting them needs.
ConverterDialog::~ConverterDialog() = default;

// ---------------------------------------------------------------------------------------------
// Construction

void ConverterDialog::connectDocument()
{
    // Three sizes of change: a whole grid redraws everything, single cells draw only their
    // squares, and the history sets the toolbar's undo and redo.
    connect(&m_document, &ImageDocument::gridChanged, this, &ConverterDialog::redraw);
    connect(&m_document, &ImageDocument::cellsChanged, this, &ConverterDialog::drawCells);
    connect(&m_document, &ImageDocument::historyChanged, this, &ConverterDialog::updateUndoButtons);
}

void ConverterDialog::buildControls()
{
    m_template.build(m_client, converterLayout());
    for (const ControlEntry &entry : converterLayout().controls) {
        if (entry.kind != ControlKind::PictureButton)
            continue;
        auto *button = m_template.control<CPictureButton>(entry.id);
        // With autoDefault on, a focused button clicks itself on Enter. With it off the key goes
        // on to the window's keyPressEvent, which posts the command.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = entry.id] { m_commands.dispatch(id); });
    }
    // clicked is not emitted by setChecked, so initialState and selectPenColour can set these
    // buttons without running the command again.
    for (int id : {PenBlack, PenWhite})
        connect(m_template.control<QRadioButton>(id), &QRadioButton::clicked, this,
                [this, id] { m_commands.dispatch(id); });
    for (int id : {TabLogo, TabPicture}) {
        auto *tab = m_template.control<CTabButton>(id);
        const bool logo = id == TabLogo;
        // The Logo tab starts pressed and the Picture tab released. switchFromMenu and
        // onTabClicked toggle them in pairs and rely on this start to keep one of the two pressed.
        tab->initialise(DialogColours::fromColourRef(ProgramColours::kBackground), Qt::white, Qt::white, logo ? CTabButton::Pressed : CTabButton::Released,
                        logo ? QStringLiteral("Logo") : QStringLiteral("Picture"));
        tab->setTextColours(Qt::white, DialogColours::fromColourRef(ProgramColours::kBackground));
        connect(tab, &CTabButton::notice, this, [this, id] { onTabClicked(id); });
    }
    auto *tabs = m_template.control<QTabBar>(TabControl);
    tabs->addTab(QStringLiteral("Logo"));
    tabs->addTab(QStringLiteral("Picture"));
    // Connected after the tabs are added: adding the first tab makes it current and emits
    // currentChanged, which would reach switchKind before the panel exists.
    connect(tabs, &QTabBar::currentChanged, this,
            [this](int index) { switchFromMenu(index == 0 ? ImageKind::Logo : ImageKind::Picture); });
    setButtonPictures();

    connect(m_client, &ClientArea::leftPressed, this, &ConverterDialog::onLeftPressed);
    connect(m_client, &ClientArea::pointerMoved, this, &ConverterDialog::onPointerMoved);
    connect(m_client, &ClientArea::leftReleased, this, &ConverterDialog::onLeftReleased);
    connect(m_client, &ClientArea::pointerLeft, this, &ConverterDialog::onPointerLeft);
}

void ConverterDialog::setButtonPictures()
{
    using namespace ArtworkIds;
    const QImage strip = ButtonSkin::strip(); // decoded once, shared by every button
    for (const ControlEntry &entry : converterLayout().controls) {
        if (entry.kind != ControlKind::PictureButton)
            continue;
        auto *button = m_template.control<CPictureButton>(entry.id);
        if (entry.id == MoveUp || entry.id == MoveDown)
            ButtonSkin::apply(*button,
                              Artwork::image(entry.id == MoveUp ? kBitmapMoveUpStrip231 : kBitmapMoveDownStrip232));
        else
            ButtonSkin::apply(*button, strip);
    }
    for (const auto &[control, bitmap] : kPictureControls)
        m_template.control<QLabel>(control)->setPixmap(Artwork::pixmap(bitmap));
    // Labels have no click signal, so eventFilter catches the press and finds the command id in
    // this table.
    for (int id : {ArrowHorizontal, ArrowVertical, LinkOff, LinkOn, LinkToggle}) {
        QWidget *picture = m_template.widget(id);
        m_clickablePictures.insert(picture, id);
        picture->installEventFilter(this);
    }
}

void ConverterDialog::bindCommands()
{
    m_commands.setHandler({OpenImage, FileOpen, MainOpen}, [this] {
        if (!promptSaveChanges())
            return;
        const QString path = m_seams.fileDialogs->openFileName(this, LogoFileFilters::openImage());
        if (!path.isEmpty())
            openImage(path);
    });
    m_commands.setHandler({FileClose}, [this] { closeImage(); });
    m_commands.setHandler({FileSave, SaveFile, MainSave}, [this] { save(); });
    m_commands.setHandler({LoadFile, MainLoad}, [this] { load(); });
    m_commands.setHandler({SaveAndExit}, [this] { saveAndExit(); });
    m_commands.setHandler({Exit, FileExit}, [this] { exitWindow(); });
    m_commands.setHandler({ImageLogo}, [this] { switchFromMenu(ImageKind::Logo); });
    m_commands.setHandler({ImagePicture}, [this] { switchFromMenu(ImageKind::Picture); });
    for (int id : {TabLogo, TabPicture})
        m_commands.setHandler({id}, [this, id] {
            // onTabClicked expects the tab to have changed already, so the command toggles it
            // first.
            m_template.control<CTabButton>(id)->toggle();
            onTabClicked(id);
        });
    m_commands.setHandler({EditClear, ClearButton, DrawingClear, MainClear}, [this] { m_document.clear(); });
    m_commands.setHandler({EditUndo, MainUndo, DrawingUndo}, [this] { m_document.undo(); });
    m_commands.setHandler({EditRedo, MainRedo, DrawingRedo}, [this] { m_document.redo(); });
    m_commands.setHandler({ToolsInvert, DrawingInvert}, [this] { m_document.invert(); });
    m_commands.setHandler({ToolsBinaryString}, [this] { showBitString(); });
    m_commands.setHandler({ToolsHexString}, [this] { showHexString(); });
    m_commands.setHandler({ToolsOutbox}, [this] {
        // When there is no sending module, sendingForCommand has already shown the failure, and
        // the handler has nothing left to do.
        if (WindowSending *sending = sendingForCommand())
            sending->showOutbox();
    });
    m_commands.setHandler({DrawPen, DrawingPen}, [this] { selectTool(DrawingTool::Pen, "Line Selected"); });
    m_commands.setHandler({DrawEraser, DrawingEraser}, [this] { selectTool(DrawingTool::Eraser, "Rubber Selected"); });
    m_commands.setHandler({DrawLine}, [] {});
    m_commands.setHandler({PenBlack}, [this] { selectPenColour(PenColour::Black, "Black Pen Selected"); });
    m_commands.setHandler({PenWhite}, [this] { selectPenColour(PenColour::White, "White Pen Selected"); });
    m_commands.setHandler({MoveRight}, [this] { m_document.move(MoveDirection::Right); });
    m_commands.setHandler({MoveLeft}, [this] { m_document.move(MoveDirection::Left); });
    m_commands.setHandler({MoveUp}, [this] { m_document.move(MoveDirection::Up); });
    m_commands.setHandler({MoveDown}, [this] { m_document.move(MoveDirection::Down); });
    m_commands.setHandler({Send}, [this] {
        // The network goes along only with a logo; a picture is sent without one.
        if (WindowSending *sending = sendingForCommand())
            sending->sendImage(BitString::fromGrid(m_document.currentGrid()), m_document.kind(),
                               m_document.kind() == ImageKind::Logo ? m_document.network() : std::nullopt);
    });
    m_commands.setHandler({SendTextSms}, [this] {
        if (WindowSending *sending = sendingForCommand())
            sending->sendText();
    });
    m_commands.setHandler({HelpContents}, [this] { showHelp(); });
    m_commands.setHandler({HelpAbout}, [this] { showAbout(); });
    bindImageCommands();
}

void ConverterDialog::bindImageCommands()
{
    // The handlers keep this plain pointer, so the panel must live as long as commands can be
    // dispatched.
    ConversionPanel *panel = m_conversion.get();
    m_commands.setHandler({ClipImage, DrawingClip, MainClip}, [panel] { panel->toggleClipMode(); });
    // LinkOff is the picture shown while proportional is off, so a click on it turns the mode on;
    // LinkOn does the reverse.
    m_commands.setHandler({LinkOff}, [panel] { panel->setProportional(true); });
    m_commands.setHandler({LinkOn}, [panel] { panel->setProportional(false); });
    m_commands.setHandler({LinkToggle}, [panel] { panel->toggleProportional(); });
    m_commands.setHandler({ArrowHorizontal}, [panel] { panel->focusStretchEdit(StretchWidth); });
    m_commands.setHandler({ArrowVertical}, [panel] { panel->focusStretchEdit(StretchHeight); });
}

void ConverterDialog::initialState()
{
    m_template.control<QRadioButton>(PenBlack)->setChecked(true);
    // Off until there is something to work on: an opened picture, a loaded file or a press on the
    // canvas each enables its share. DrawingUndo and DrawingRedo follow the history instead.
    setCommandEnabled({ClipImage, DrawingClip, MainClip, SaveFile, MainSave, SaveAndExit, ClearButton, DrawingClear,
                       MainClear, Send, DrawingUndo, DrawingRedo},
                      false);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool ConverterDialog::runCommand(int id)
{
    return m_commands.dispatch(id);
}

QMenuBar *ConverterDialog::menuBar() const
{
    return m_bars->menuBar();
}

QAction *ConverterDialog::toolbarAction(int id) const
{
    return m_bars->toolbarAction(id);
}

QAction *ConverterDialog::menuAction(int id) const
{
    return m_bars->menuAction(id);
}

bool ConverterDialog::isMenuCommandEnabled(int id) const
{
    // A command nobody handles counts as disabled. The rest is worked out from the present state
    // at each call, so closing a picture or undoing needs no update here.
    if (!m_commands.hasHandler(id))
        return false;
    switch (id) {
    case FileClose:
        return !imagePath().isEmpty();
    case EditUndo:
        return m_document.history().canUndo();
    case EditRedo:
        return m_document.history().canRedo();
    default:
        return true;
    }
}

bool ConverterDialog::isMenuCommandChecked(int id) const
{
    const ImageKind kind = m_document.kind();
    return (id == ImageLogo && kind == ImageKind::Logo) || (id == ImagePicture && kind == ImageKind::Picture);
}

QString ConverterDialog::imagePath() const
{
    return m_conversion->converter().imagePath();
}

QString ConverterDialog::statusText() const
{
    return m_template.control<QLabel>(StatusText)->text();
}

QWidget *ConverterDialog::control(int id) const
{
    // The sliders are not in the template, so the panel is asked first. It is still null while its
    // own constructor calls setCommandEnabled through the host, and then the template alone
    // answers.
    if (QWidget *slider = m_conversion ? m_conversion->slider(id) : nullptr)
        return slider;
    return m_template.widget(id);
}

ConverterDialog::Pictures ConverterDialog::pictures()
{
    Pictures shown{{ArtworkIds::kBitmapDecoration144, ArtworkIds::kBitmapButtonStrip184, ArtworkIds::kBitmapMoveUpStrip231,
                    ArtworkIds::kBitmapMoveDownStrip232, mainToolbarTemplate().bitmapId, drawingToolbarTemplate().bitmapId},
                   {ArtworkIds::kIconConverter128}};
    // A bitmap shown by two controls, such as the idle indicator, is listed twice.
    for (const auto &[control, bitmap] : kPictureControls)
        shown.bitmaps.append(bitmap);
    return shown;
}

QList<QFont> ConverterDialog::fonts()
{
    return {CDialogTemplate::dialogFont(), CPictureButton::buttonFont(), CTabButton::tabFont(), QApplication::font()};
}

bool ConverterDialog::isAcceptedDropName(const QString &name)
{
    // A pattern may stand anywhere in the first 255 characters, and case counts. So "a.tiff"
    // passes through ".tif" and "a.bmp.txt" passes too, while "a.BMP" and "a.jpeg" do not.
    const QString searched = name.left(kMaxDropName);
    for (const char *pattern : {".bmp", ".jpg", ".gif", ".ico", ".tif"})
        if (searched.contains(QLatin1String(pattern), Qt::CaseSensitive))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Enabling

void ConverterDialog::setCommandEnabled(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids) {
        // A toolbar action goes before a control with the same id, and an id that has neither is
        // passed over.
        if (QAction *action = m_bars->toolbarAction(id))
            action->setEnabled(enabled);
        else if (QWidget *widget = control(id))
            widget->setEnabled(enabled);
    }
}

void ConverterDialog::setCommandChecked(std::initializer_list<int> ids, bool checked)
{
    // Unlike setCommandEnabled, this takes ids of toolbar buttons only.
    for (int id : ids)
        m_bars->toolbarAction(id)->setChecked(checked);
}

void ConverterDialog::updateUndoButtons()
{
    // The toolbar buttons have to be told; the menu commands get their state from
    // isMenuCommandEnabled.
    setCommandEnabled({DrawingUndo}, m_document.history().canUndo());
    setCommandEnabled({DrawingRedo}, m_document.history().canRedo());
}

void ConverterDialog::enableEditedImageCommands()
{
    setCommandEnabled({ClearButton, SaveAndExit, SaveFile, Send, MainSave}, true);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void ConverterDialog::paintWindow()
{
    if (m_closing)
        return;
    m_display->drawDecoration(Artwork::image(ArtworkIds::kBitmapDecoration144));
    m_conversion->paint();
    // True means that the panel was asked to rebuild the grid, and drawing is then left to the
    // document's signals. When no switch took place nothing was rebuilt, so the canvas and preview
    // are drawn here.
    if (!switchKind(m_document.kind()))
        redraw();
}

void ConverterDialog::redraw()
{
    const PixelGrid &grid = m_document.currentGrid();
    m_display->drawCanvas(grid);
    m_display->drawPreview(grid);
    m_client->update();
}

void ConverterDialog::drawCells(const std::vector<GridCell> &cells)
{
    for (const GridCell &cell : cells)
        m_display->drawSquare(m_document.currentGrid(), cell);
    // The preview is drawn whole even when a single square changed.
    m_display->drawPreview(m_document.currentGrid());
    m_client->update();
}

// ---------------------------------------------------------------------------------------------
// Kinds

void ConverterDialog::switchFromMenu(ImageKind kind)
{
    // One tab is pressed and the other released, so when the wanted one is not pressed, toggling
    // both moves the press over. When it is, as after a repeated menu choice, the tabs are left
    // alone.
    auto *own = m_template.control<CTabButton>(kind == ImageKind::Logo ? TabLogo : TabPicture);
    if (own->state() != CTabButton::Pressed) {
        m_template.control<CTabButton>(TabLogo)->toggle();
        m_template.control<CTabButton>(TabPicture)->toggle();
    }
    switchKind(kind);
}

void ConverterDialog::onTabClicked(int id)
{
    const bool logo = id == TabLogo;
    // The clicked tab has toggled already and its partner follows, so the pressed one gives the
    // kind. Logo clicked and now pressed is true == true, the logo; Logo clicked and now released
    // is true == false, the picture; Picture clicked and now released is false == false, the logo
    // again.
    const bool pressed = m_template.control<CTabButton>(id)->state() == CTabButton::Pressed;
    m_template.control<CTabButton>(logo ? TabPicture : TabLogo)->toggle();
    switchKind(logo == pressed ? ImageKind::Logo : ImageKind::Picture);
}

bool ConverterDialog::switchKind(ImageKind kind)
{
    auto *tabs = m_template.control<QTabBar>(TabControl);
    {
        // Without the blocker currentChanged would call switchFromMenu and come back here. The
        // subtraction needs the logo's kind value to be 1, which gives index 0, the one the tab
        // bar's handler reads as the logo.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(static_cast<int>(kind) - 1);
    }
    // m_kindShown lets the first call through even when the document reports no switch, so that
    // the texts and the grid are set up once. Later such calls stop here.
    if (!m_document.switchKind(kind) && m_kindShown)
        return false;
    m_kindShown = true;
    setKindTexts(kind);
    if (kind == ImageKind::Logo)
        m_display->clearCanvasArea();
    m_conversion->convertForKind();
    return true;
}

void ConverterDialog::setKindTexts(ImageKind kind)
{
    const bool logo = kind == ImageKind::Logo;
    // Setting the property needs no knowledge of the widget's class, and the ampersand marks the
    // access key.
    m_template.widget(LoadFile)->setProperty("text", logo ? QStringLiteral("&Load Logo") : QStringLiteral("&Load Picture"));
    m_template.widget(SaveFile)->setProperty("text", logo ? QStringLiteral("&Save Logo") : QStringLiteral("&Save Picture"));
    m_template.widget(Send)->setProperty("text", logo ? QStringLiteral("Se&nd Logo Now") : QStringLiteral("Se&nd Picture Now"));
    setStatus(logo ? QStringLiteral("Ready To Edit User Logo") : QStringLiteral("Ready To Edit User Picture"));
}

// ---------------------------------------------------------------------------------------------
// Files

int ConverterDialog::showMessage(const QString &heading, const QString &text, int buttons, int picture)
{
    return m_msgBox.Show(kTitle, heading, text, buttons, picture);
}

void ConverterDialog::showReport(const FileReport &report)
{
    if (!report.isEmpty())
        m_msgBox.Show(kTitle, report.heading, report.message, MsgBoxButtons::Ok,
                      report.tone == FileReport::Tone::Warning ? MsgBoxPicture::Warning : MsgBoxPicture::Error);
}

bool ConverterDialog::promptSaveChanges()
{
    // True lets the caller go on. A grid with no pixel on is not worth a question. The answer No
    // gives up the changes and returns true, while Yes returns what save returns, so a cancelled
    // or failed save stops the caller.
    if (m_document.isSaved() || !m_document.currentGrid().anyOn())
        return true;
    const int answer = showMessage(QStringLiteral("Save Changes..."),
                                   QStringLiteral("Do you want to save changes in your Logo/Picutre Message"), MsgBoxButtons::YesNo,
                                   MsgBoxPicture::Question);
    return answer != MsgBoxAnswer::First || save();
}

bool ConverterDialog::confirmReplace(const QString &path)
{
    // A free path needs no question. Otherwise only the first button, Yes, returns true.
    if (!QFileInfo::exists(path))
        return true;
    return showMessage(QStringLiteral("Replace File..."),
                       QStringLiteral("The file %1 already exists. Do you want to replace it?")
                           .arg(QFileInfo(path).fileName()),
                       MsgBoxButtons::YesNo, MsgBoxPicture::Question)
           == MsgBoxAnswer::First;
}

bool ConverterDialog::save()
{
    const ImageKind kind = m_document.kind();
    const QString chosen = m_seams.fileDialogs->saveFileName(this, LogoFileFilters::save(kind));
    if (chosen.isEmpty())
        return false;
    // The final path is settled before confirmReplace sees it, so the question is about the file
    // that will be written and not about the name as it was chosen.
    const QString target = LogoFileFilters::savePath(chosen, kind);
    if (!confirmReplace(target))
        return false;
    if (LogoFileFilters::isPeerFormat(target))
        return savePeerFile(target);
    const LogoFile::SaveResult result = m_document.save(target);
    // Shown whether or not the file was written; an empty report shows nothing.
    showReport(result.report);
    return result.written;
}

void ConverterDialog::saveAndExit()
{
    const ImageKind kind = m_document.kind();
    const QString chosen = m_seams.fileDialogs->saveFileName(this, saveAndExitFilter(kind));
    if (chosen.isEmpty())
        return;
    const LogoFile::SaveResult result = m_document.save(LogoFileFilters::ownSavePath(chosen, kind));
    // After a failed write the window stays open with the grid as it was, so the user can try
    // another place.
    if (!result.written) {
        showReport(result.report);
        return;
    }
    // Set before done, so that closeEvent and reject let the window go and paintWindow no longer
    // draws.
    m_closing = true;
    done(kSavedAndExited);
}

void ConverterDialog::load()
{
    if (!promptSaveChanges())
        return;
    m_conversion->closeImage(); // from now on the grids no longer follow a picture
    const QString path = m_seams.fileDialogs->openFileName(this, LogoFileFilters::load(m_document.kind()));
    // Cancelling the file dialog leaves the grid as it is, although the picture has already been
    // let go.
    if (!path.isEmpty())
        loadFile(path);
}

void ConverterDialog::openFile(const QString &path)
{
    // A ".bmp" or ".png" may be a logo file or a photo: a logo when it reads as one. Logo
    // files are told apart first, so that they start without the picture decoders.
    if (!LogoFileFormats::readFile(path).ok() && PictureFormats::hasExtension(path))
        openImage(path);
    else
        openLogoFile(path);
}

void ConverterDialog::openLogoFile(const QString &path)
{
    // The extension gives just a starting kind: a file of another tool whose size makes it a
    // picture is switched over later by loadPeerFile.
    switchFromMenu(path.endsWith(QStringLiteral(".vtp"), Qt::CaseInsensitive) ? ImageKind::Picture : ImageKind::Logo);
    loadFile(path);
}

bool ConverterDialog::savePeerFile(const QString &path)
{
    // The returned text is empty on success. markSaved is reached only then, so after a failed
    // write promptSaveChanges still asks about the changes.
    const QString error = LogoFileFormats::writeFile(path, m_document.currentGrid(), m_document.network());
    if (!error.isEmpty()) {
        showReport(FileReport{QStringLiteral("Write Image Error"),
                              QStringLiteral("The image file could not be written: %1 (%2)").arg(path, error)});
        return false;
    }
    m_document.markSaved();
    return true;
}

// A file of another tool holds the kind its size gives; the window switches to it first.
void ConverterDialog::loadPeerFile(const QString &path)
{
    const FormatResult read = LogoFileFormats::readFile(path);
    if (!read.ok()) {
        showReport(FileReport::readError(read.message()));
        return;
    }
    const LogoRead &file = read.value();
    // The switch comes before adopt because it runs convertForKind, which may rewrite the current
    // grid and would then replace the loaded one.
    if (file.kind() != m_document.kind())
        switchFromMenu(file.kind());
    m_document.adopt(file.grid, file.network);
    // Set after the switch, since setKindTexts puts the kind's ready text into the same label.
    setStatus(file.kind() == ImageKind::Logo ? QStringLiteral("Logo Loaded from file")
                                             : QStringLiteral("Picture Loaded from file"));
    setCommandEnabled({ClearButton, DrawingClear, MainClear, Send}, true);
}

void ConverterDialog::loadFile(const QString &path)
{
    if (LogoFileFilters::isPeerFormat(path))
        return loadPeerFile(path);
    const LogoFile::LoadResult result = m_document.load(path);
    if (!result.loaded()) {
        showReport(result.report);
        return;
    }
    setStatus(result.statusText);
    setCommandEnabled({ClearButton, DrawingClear, MainClear, Send}, true);
}

void ConverterDialog::openImage(const QString &path)
{
    if (!m_conversion->openImage(path))
        return;
    // Otherwise the network of a logo loaded earlier would stay and be sent along with the new
    // one.
    m_document.setNetwork(std::nullopt);
    switchFromMenu(ImageKind::Logo);
    // The switch alone does not draw the source picture and does nothing when the logo is already
    // shown, so the window is painted in full here.
    paintWindow();
}

void ConverterDialog::closeImage()
{
    if (!promptSaveChanges())
        return;
    // The picture is let go before the grids are blanked, so that no later conversion fills them
    // from it again.
    m_conversion->closeImage();
    m_display->clearCanvasArea();
    m_document.blankAll();
}

void ConverterDialog::exitWindow()
{
    m_closing = true;
    if (!promptSaveChanges()) {
        // The user chose to save and then cancelled: nothing is lost by staying open.
        m_closing = false;
        return;
    }
    m_document.clearHistory();
    // Sending work that has been started is waited for before the window ends. If the module was
    // never loaded there is nothing to wait for.
    if (m_sending)
        m_sending->waitForJobs();
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------
// Tools

void ConverterDialog::selectTool(DrawingTool tool, const char *status)
{
    m_document.setTool(tool);
    setStatus(QString::fromLatin1(status));
}

void ConverterDialog::selectPenColour(PenColour colour, const char *status)
{
    m_document.setPenColour(colour);
    m_template.control<QRadioButton>(colour == PenColour::Black ? PenBlack : PenWhite)->setChecked(true);
    setStatus(QString::fromLatin1(status));
}

void ConverterDialog::setStatus(const QString &text)
{
    m_template.control<QLabel>(StatusText)->setText(text);
}

void ConverterDialog::showBitString()
{
    CCodeStringDlg dialog(CCodeStringDlg::Form::Binary, BitString::fromGrid(m_document.currentGrid()), this);
    m_seams.dialogRunner->run(dialog);
}

void ConverterDialog::showHexString()
{
    CCodeStringDlg dialog(CCodeStringDlg::Form::Hexadecimal, HexString::fromGrid(m_document.currentGrid()), this);
    m_seams.dialogRunner->run(dialog);
}

void ConverterDialog::showAbout()
{
    CAboutDlg dialog(this);
    m_seams.dialogRunner->run(dialog);
}

// Tried once: a module that could not be loaded is not tried again at every command.
WindowSending *ConverterDialog::loadSending()
{
    if (!m_sendingTried) {
        m_sendingTried = true;
        const SendDialogs::Seams seams{m_seams.dialogRunner, m_seams.jobStarter, m_seams.processLauncher};
        // A maker given in the seams takes the place of loading the module. Either may yield null,
        // and m_sendingTried then makes later calls return that null at once.
        m_sending = m_seams.sendingMaker ? m_seams.sendingMaker(this, seams)
                                         : SendingModule::load(SendingModule::programInstallation(), this, seams);
    }
    return m_sending.get();
}

// For commands, where the user waits for an answer. The delayed start in showEvent calls
// loadSending directly and so stays silent when the module cannot be loaded.
WindowSending *ConverterDialog::sendingForCommand()
{
    WindowSending *sending = loadSending();
    if (!sending)
        m_msgBox.Show(QStringLiteral("Vantiro Error Manager"), QStringLiteral("Vantiro Sending Failure"),
                      QStringLiteral("Can not load the sending tools. Please contact your vendor for further support."),
                      MsgBoxButtons::Ok, MsgBoxPicture::Error);
    return sending;
}

void ConverterDialog::showHelp()
{
    const InstallPathLookup found = LookUpInstallPath();
    if (!found.registryOpened)
        return;
    const QString &installDir = found.path;
    const QString page = InstallFile(installDir, QStringLiteral("Help/index.html"));
    // Tested from left to right: the page is handed to the opener only when the folder is known
    // and the page is an existing file. If one of the three fails, the message is shown.
    if (installDir.isEmpty() || !QFileInfo(page).isFile() || !m_seams.urlOpener->open(QUrl::fromLocalFile(page)))
        m_msgBox.Show(QStringLiteral("Vantiro Error Manager"), QStringLiteral("Vantiro Help Loading Failure"),
                      QStringLiteral("Can not load Vantiro Help. Please contact your vendor for further support."),
                      MsgBoxButtons::Ok, MsgBoxPicture::Error);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void ConverterDialog::onLeftPressed(QPoint point)
{
    // Off the canvas cellAt gives no cell and press reports that it was not on it; the click then
    // goes to the panel, which clips there in clip mode.
    if (m_document.press(CanvasGeometry::cellAt(point, m_document.kind())).onCanvas)
        enableEditedImageCommands();
    else
        m_conversion->clickAt(point);
}

void ConverterDialog::onPointerMoved(QPoint point)
{
    const std::optional<GridCell> cell = CanvasGeometry::cellAt(point, m_document.kind());
    if (cell)
        setCursorId(m_document.tool() == DrawingTool::Eraser ? ArtworkIds::kCursorEraser143 : ArtworkIds::kCursorPen164);
    else
        setCursorId(m_conversion->pointerMoved(point) ? ArtworkIds::kCursorClip134 : 0);
    // Called off the canvas too, with an empty cell, so that the document learns when the pointer
    // has left it.
    m_document.moveTo(cell);
}

void ConverterDialog::onLeftReleased()
{
    m_document.release();
}

void ConverterDialog::onPointerLeft()
{
    // This point lies outside the area, so the clip frame goes away together with the pointer.
    m_conversion->pointerMoved(QPoint(-1, -1));
    setCursorId(0);
}

void ConverterDialog::setCursorId(int id)
{
    // Pointer moves come in quick succession, so the cursor is set only when it changes. The id 0
    // stands for the default cursor.
    if (id == m_cursorId)
        return;
    m_cursorId = id;
    if (id)
        m_client->setCursor(Artwork::cursor(id));
    else
        m_client->unsetCursor();
}

// ---------------------------------------------------------------------------------------------
// Window events

void ConverterDialog::reject()
{
    // Qt also calls reject when a dialog is dismissed with Escape. Unless the window is already
    // closing nothing happens, so the question about unsaved changes is not passed by.
    if (m_closing)
        QDialog::reject();
}

// Empty on purpose of the closing rule: accepting does not end the window, and leaving calls done
// directly.
void ConverterDialog::accept()
{
}

void ConverterDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focus = focusWidget();
        const int id = CDialogTemplate::idOf(focus);
        // The id must lead back to the very widget that has the focus. A widget that is not a
        // control of the template, even if it carries a number, runs nothing.
        if (id > 0 && focus == m_template.widget(id))
            m_commands.post(id);
        // Kept from QDialog, which would look for a default button and click it.
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        reject();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ConverterDialog::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The close is refused first, and exitWindow then ends the window through done if the user
    // agrees. If a wanted save is cancelled, the window simply stays.
    event->ignore();
    exitWindow();
}

void ConverterDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The window's own dialogs take the activation too, so the logo is also kept aside and brought
    // back around each of them.
    if (isActiveWindow()) {
        restoreLogo();
        // Back from a dialog: the toolbar button that opened it may still think the pointer
        // is over it.
        HoverReset::settle(this);
    } else {
        keepLogoAside();
    }
}

void ConverterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    restoreLogo();
    // The window can be shown more than once, but the outbox runner is planned only the first
    // time. The timer is bound to the window and does not fire once that is gone.
    if (!m_runnerPlanned) {
        m_runnerPlanned = true;
        QTimer::singleShot(kRunnerDelayMs, this, [this] {
            if (WindowSending *sending = loadSending())
                sending->startOutboxRunner();
        });
    }
}

void ConverterDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    keepLogoAside();
}

void ConverterDialog::keepLogoAside()
{
    m_document.keepLogoAside();
    // Hiding and losing the activation can both come here, and showing and activation both lead to
    // restoreLogo. The flag makes the first of those two do the work and the second nothing.
    m_logoAside = true;
    redraw();
}

// Nothing to redraw when nothing was kept aside since the last return, as on the first show
// and activation.
void ConverterDialog::restoreLogo()
{
    if (!m_logoAside)
        return;
    m_logoAside = false;
    // Drawn here only when restoreLogo returns false; otherwise the drawing is left to the
    // document's signals.
    if (!m_document.restoreLogo())
        redraw();
}

void ConverterDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // The file's name is not looked at until the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ConverterDialog::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Only the first file of a drop is used. A URL that is not a local file gives an empty path,
    // in which no pattern is found.
    const QString path = urls.first().toLocalFile();
    if (!isAcceptedDropName(path))
        return;
    event->acceptProposedAction();
    if (promptSaveChanges())
        openImage(path);
}

bool ConverterDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A widget that is not in the table gives 0, so an id other than 0 also means that the
        // cast below yields a real widget.
        const int id = m_clickablePictures.value(qobject_cast<QWidget *>(watched));
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees the press before the label does, even when the label is disabled, so the
        // enabled state must be tested here. It is off for these pictures while no image is open.
        if (id && widget->isEnabled()) {
            m_commands.dispatch(id);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
