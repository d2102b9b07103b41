#pragma once

#include "outbox/window/OutboxTableModel.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>

class Outbox;
class QTableView;

// The editor's Outbox window: every message and recipient the outbox holds, with its state,
// the time of its last change and the reason of a failure; a filter by state; Resend for a
// failed or unknown row (for an unknown one after a warning) and Cancel Send for a queued one. The database is opened when the
// window is first shown, and read again every few seconds while it is shown and after each
// action, so that sends made by other processes appear. Closing only hides the window.
class OutboxWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFilterId = 1001;
    static constexpr int kTableId = 1002;
    static constexpr int kStatusId = 1003;
    static constexpr int kResendId = 1004;
    static constexpr int kCancelId = 1005;
    static constexpr int kRefreshId = 1006;
    static constexpr int kCloseId = 1007;
    // How often the shown window reads the outbox again.
    static constexpr int kRefreshMs = 2000;

    explicit OutboxWindow(const QString &path, QWidget *parent = nullptr);
    ~OutboxWindow() override;

    QWidget *control(int id) const { return m_template.widget(id); }
    QTableView *table() const { return m_table; }
    const OutboxTableModel &model() const { return m_model; }
    bool isOpen() const { return m_outbox != nullptr; }
    // The line under the table: what the last action did, or why the outbox cannot be read.
    QString statusText() const;

    // Reads the outbox again (opening it first if need be), keeping the selected row.
    void refresh();
    // The same, but only when another connection has changed the outbox since the last read
    // or a part has just been found interrupted: what the timer does.
    void refreshIfChanged();
    // Shows only rows in this rolled-up state, or all.
    void setFilter(std::optional<PartState> state);
    void selectRow(int row);
    // Sends the selected failed or unknown recipient again (an unknown one only once the user
    // has said yes to the warning) / cancels the selected queued one.
    void resendSelected();
    void cancelSelected();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool ensureOpen();
    void buildTable();
    void bindControls();
    const OutboxTableModel::Row *selectedRow() const;
    void updateButtons();
    // Moves the selected recipient's parts when its state allows and says what came of it.
    void moveSelected(bool (*allowed)(PartState), int (Outbox::*move)(qint64), const QString &moved,
                      const QString &unchanged);
    void setStatus(const QString &text);
    bool confirmResendUnknown(const QString &recipient);

    QString m_path;
    CDialogTemplate m_template;
    OutboxTableModel m_model;
    QTableView *m_table = nullptr;
    QTimer m_timer;
    std::unique_ptr<Outbox> m_outbox;
    std::optional<qint64> m_readVersion; // the outbox's data version at the last read
    CMsgBoxDlg m_msgBox{this};
};
