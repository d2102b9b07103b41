#pragma once

#include "outbox/OutboxEntry.h"
#include "outbox/PartState.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The outbox as a table: one row for each recipient of each message, its state rolled up
// from the recipient's parts. The rows are what setEntries was last given, narrowed to one
// rolled-up state when a filter is set; the model itself never reads the database.
class OutboxTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { MessageColumn, RecipientColumn, StateColumn, TimeColumn, ErrorColumn, ColumnCount };

    struct Row
    {
        qint64 messageId = 0;
        qint64 recipientId = 0;
        QString message;   // the kind and a short description
        QString recipient; // the number, with the name when there is one
        PartState state = PartState::Queued;
        QDateTime time;    // the latest change of any of the recipient's parts
        QDateTime scheduled; // when the message is to go, if it waits for a time
        QString error;     // the first reason a part gives
        QList<PartState> parts;

        bool operator==(const Row &) const = default;
    };

    explicit OutboxTableModel(QObject *parent = nullptr);

    // Both reset the model only when the rows change, so that the view keeps its place while
    // the outbox is read again and again.
    void setEntries(const QList<OutboxEntry> &entries);
    void setFilter(std::optional<PartState> state);
    std::optional<PartState> filter() const { return m_filter; }

    const Row &row(int index) const { return m_rows.at(index); }
    // The row of this recipient, or -1 when it is not shown.
    int rowOf(qint64 recipientId) const;

    // What the state column says: the state's name, and for an unknown state the warning
    // that the message may have gone out.
    static QString stateText(PartState state);
    // Which rows the user may send again (failed or unknown) or cancel (queued).
    static bool canResend(PartState state);
    static bool canCancel(PartState state);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rebuild();
    static Row rowFor(const OutboxEntry &entry, const OutboxEntry::Recipient &recipient);
    static QString describe(const OutboxEntry &entry);
    static QString timeText(const Row &row);
    static QString partsText(const Row &row);

    QList<OutboxEntry> m_entries;
    std::optional<PartState> m_filter;
    QList<Row> m_rows;
};
