/*
 * Builds a dialog from a layout table, adds a table view over m_model and keeps that model in step
 * with the database behind m_outbox. Rows flow one way: refresh() asks the outbox for the entries
 * that pass the model's filter and hands them to the model, while resend and cancel write to the
 * outbox and then call refresh() to show the result. m_outbox stays null until ensureOpen()
 * succeeds, so the actions check isOpen() first. Construction has a fixed order: the template
 * makes the controls, buildTable() the table, and bindControls() connects both.
 */
#include "outbox/window/OutboxWindow.h"

#include "outbox/Outbox.h"
#include "resources/ButtonSkin.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "widgets/DialogUnits.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

namespace {

// Where the table sits, in dialog units.
const QRect kTableArea(7, 24, 546, 196);

// What a cell adds around its text, with room to spare.
constexpr int kCellMargin = 16;

// The states the filter offers, after "All", in the order a message passes them.
constexpr PartState kFilterStates[] = {PartState::Queued,  PartState::Submitting, PartState::Accepted,
                                       PartState::Delivered, PartState::Failed,    PartState::Expired,
                                       PartState::Unknown, PartState::Cancelled};

DialogLayout windowLayout()
{
    using namespace ControlStyle;
    DialogLayout layout;
    layout.title = QStringLiteral("Outbox");
    layout.width = 560;
    layout.height = 250;
    // The table is not listed here; buildTable() puts it in the gap. It ends at 24 + 196 = 220,
    // above the buttons at 229, and each button starts 3 units after the one before, as in 332 +
    // 50 + 3 = 385.
    layout.controls = {
        ControlEntry{0, ControlKind::StaticText, QStringLiteral("Show:"), 7, 8, 24, 9},
        ControlEntry{OutboxWindow::kFilterId, ControlKind::DropDownList, {}, 32, 6, 80, 12},
        ControlEntry{OutboxWindow::kStatusId, ControlKind::StaticText, {}, 7, 232, 320, 9},
        ControlEntry{OutboxWindow::kResendId, ControlKind::PictureButton, QStringLiteral("Resend"), 332, 229, 50, 14},
        ControlEntry{OutboxWindow::kCancelId, ControlKind::PictureButton, QStringLiteral("Cancel Send"), 385, 229, 59, 14},
        ControlEntry{OutboxWindow::kRefreshId, ControlKind::PictureButton, QStringLiteral("Refresh"), 447, 229, 50, 14},
        ControlEntry{OutboxWindow::kCloseId, ControlKind::PictureButton, QStringLiteral("Close"), 500, 229, 50, 14,
                     DefaultButton},
    };
    return layout;
}

} // namespace

OutboxWindow::OutboxWindow(const QString &path, QWidget *parent) : QDialog(parent), m_path(path)
{
    m_template.build(this, windowLayout());
    ButtonSkin::apply(m_template, {kResendId, kCancelId, kRefreshId, kCloseId});
    auto *filter = m_template.control<QComboBox>(kFilterId);
    // The value -1 means no filter; the other items carry their state as a number. Filling the box
    // before bindControls() connects it keeps the index change caused by the first item from
    // reaching setFilter() and opening the database.
    filter->addItem(QStringLiteral("All"), -1);
    for (PartState state : kFilterStates)
        filter->addItem(PartStates::name(state), int(state));
    buildTable();
    bindControls();
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &OutboxWindow::refreshIfChanged);
    updateButtons();
}

// Defined here because destroying the unique_ptr needs the complete Outbox type, which the header
// only declares.
OutboxWindow::~OutboxWindow() = default;

void OutboxWindow::buildTable()
{
    m_table = new QTableView(this);
    m_table->setObjectName(CDialogTemplate::objectName(kTableId));
    m_table->setGeometry(DialogUnits::toPixels(kTableArea));
    // Setting the model gives the view a new selection model, so this must come before
    // bindControls() connects to that selection model.
    m_table->setModel(&m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The state and time columns fit their longest texts whole; the error column takes the rest.
    const QFontMetrics metrics = m_table->fontMetrics();
    int stateWidth = 0;
    for (PartState state : kFilterStates)
        stateWidth = std::max(stateWidth, metrics.horizontalAdvance(OutboxTableModel::stateText(state)));
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("at 0000-00-00 00:00:00"));
    // With a widest state text of 60 pixels, the third column gets 60 + 16 = 76.
    const int widths[] = {190, 125, stateWidth + kCellMargin, timeWidth + kCellMargin};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);
    // The table comes after the filter in the keyboard order, before the buttons.
    setTabOrder(m_template.widget(kFilterId), m_table);
    setTabOrder(m_table, m_template.widget(kResendId));
}

void OutboxWindow::bindControls()
{
    connect(m_template.control<QComboBox>(kFilterId), &QComboBox::currentIndexChanged, this, [this](int index) {
        const int value = m_template.control<QComboBox>(kFilterId)->itemData(index).toInt();
        setFilter(value < 0 ? std::nullopt : std::optional<PartState>(PartState(value)));
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OutboxWindow::updateButtons);
    connect(m_template.control<CPictureButton>(kResendId), &QPushButton::clicked, this, &OutboxWindow::resendSelected);
    connect(m_template.control<CPictureButton>(kCancelId), &QPushButton::clicked, this, &OutboxWindow::cancelSelected);
    connect(m_template.control<CPictureButton>(kRefreshId), &QPushButton::clicked, this, &OutboxWindow::refresh);
    // Hiding leads to hideEvent(), which stops the timer; the rows and the open outbox stay for
    // the next show.
    connect(m_template.control<CPictureButton>(kCloseId), &QPushButton::clicked, this, &QDialog::hide);
}

void OutboxWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read at once, since the timer's first tick comes only after a full interval.
    refresh();
    m_timer.start();
}

void OutboxWindow::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QDialog::hideEvent(event);
}

bool OutboxWindow::ensureOpen()
{
    if (m_outbox)
        return true;
    // Kept in a local until open() succeeds, so that a non-null m_outbox means an opened one.
    // After a failure the next refresh starts with a new object, which the timer brings about
    // while the window is shown.
    auto outbox = std::make_unique<Outbox>(m_path);
    QString error;
    if (!outbox->open(&error)) {
        setStatus(error);
        return false;
    }
    m_outbox = std::move(outbox);
    setStatus(QString()); // the reason an earlier try failed, if any
    return true;
}

void OutboxWindow::refresh()
{
    if (!ensureOpen())
        return;
    const OutboxTableModel::Row *selected = selectedRow();
    // The id is copied out because the row pointer must not be used once setEntries() has replaced
    // the rows.
    const qint64 recipient = selected ? selected->recipientId : 0;
    // A sender that died while the gateway had a part leaves it submitting; say it is unknown.
    m_outbox->markInterrupted();
    // The version is taken before the entries. If another process commits between the two reads,
    // the stored version is the older one and the next tick reads again; in the opposite order
    // that change could go unnoticed.
    m_readVersion = m_outbox->dataVersion();
    m_model.setEntries(m_outbox->entries(m_model.filter()));
    selectRow(m_model.rowOf(recipient));
}

// The order of the tests matters: isOpen() guards the calls through m_outbox, and a closed outbox
// goes to refresh(), which tries to open it again.
void OutboxWindow::refreshIfChanged()
{
    // A sender's death commits nothing, so it is looked for on every tick.
    if (!isOpen() || m_outbox->markInterrupted() > 0 || !m_readVersion || m_outbox->dataVersion() != m_readVersion)
        refresh();
}

void OutboxWindow::setFilter(std::optional<PartState> state)
{
    // The filter is stored first because refresh() takes it from the model for its query.
    m_model.setFilter(state);
    refresh();
}

void OutboxWindow::selectRow(int row)
{
    if (row < 0)
        m_table->clearSelection();
    else
        m_table->selectRow(row);
    // Called directly as well as through selectionChanged, because clearing an empty selection
    // emits nothing and a row's state may be new although the selection looks the same.
    updateButtons();
}

// Null when nothing is selected. The pointer holds only until the model's rows are replaced, so
// callers fetch it anew for each use.
const OutboxTableModel::Row *OutboxWindow::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : &m_model.row(rows.first().row());
}

void OutboxWindow::updateButtons()
{
    const OutboxTableModel::Row *row = selectedRow();
    m_template.widget(kResendId)->setEnabled(isOpen() && row && OutboxTableModel::canResend(row->state));
    m_template.widget(kCancelId)->setEnabled(isOpen() && row && OutboxTableModel::canCancel(row->state));
}

void OutboxWindow::resendSelected()
{
    // An unknown message may have reached the handset already: sending it again is the
    // user's call, made with that in front of them.
    const OutboxTableModel::Row *row = selectedRow();
    if (row && row->state == PartState::Unknown && !confirmResendUnknown(row->recipient)) {
        setStatus(QStringLiteral("%1 not resent.").arg(row->recipient));
        return;
    }
    // A failed row gets here without a question; states that cannot be resent are stopped by
    // canResend inside moveSelected().
    moveSelected(&OutboxTableModel::canResend, &Outbox::resendRecipient, QStringLiteral("%1 queued again."),
                 QStringLiteral("%1 has nothing to resend any more."));
}

bool OutboxWindow::confirmResendUnknown(const QString &recipient)
{
    // Only the first answer counts as yes; every other result leaves the message as it is.
    return m_msgBox.Show(QStringLiteral("Vantiro Outbox"), QStringLiteral("Resend a Message of Unknown State"),
                         QStringLiteral("The sender stopped while the gateway had the message to %1, so it may "
                                        "have been sent already. Check before resending. Send it again?")
                             .arg(recipient),
                         MsgBoxButtons::YesNo, MsgBoxPicture::Warning)
           == MsgBoxAnswer::First;
}

void OutboxWindow::cancelSelected()
{
    moveSelected(&OutboxTableModel::canCancel, &Outbox::cancelRecipient, QStringLiteral("Sending to %1 cancelled."),
                 QStringLiteral("%1 is no longer queued."));
}

void OutboxWindow::moveSelected(bool (*allowed)(PartState), int (Outbox::*move)(qint64), const QString &moved,
                                const QString &unchanged)
{
    const OutboxTableModel::Row *row = selectedRow();
    if (!isOpen() || !row || !allowed(row->state))
        return;
    // Another process may have moved the parts since the table was read.
    const QString recipient = row->recipient;
    // The count of moved parts decides the message: cancelling a row that still shows as queued
    // but has since been submitted elsewhere gives 0, so the unchanged text is shown.
    const int parts = (m_outbox.get()->*move)(row->recipientId);
    // The text survives the refresh below, because ensureOpen() returns early for an open outbox
    // without touching the status.
    setStatus((parts ? moved : unchanged).arg(recipient));
    refresh();
}

QString OutboxWindow::statusText() const
{
    return m_template.control<QLabel>(kStatusId)->text();
}

void OutboxWindow::setStatus(const QString &text)
{
    m_template.control<QLabel>(kStatusId)->setText(text);
}
