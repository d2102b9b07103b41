/*
 * Flattens messages and their recipients into rows of ready text and serves them to a view.
 * setEntries and setFilter each store their input and call rebuild, which makes the rows anew
 * through rowFor and swaps them in only if they differ. data then reads the finished rows, and
 * works out just the state and time texts and the tint when asked. The entries are kept
 * unfiltered, so a filter can be changed or lifted without handing them over again.
 */
#include "outbox/window/OutboxTableModel.h"

#include "outbox/Outbox.h"

#include <QBrush>
#include <QColor>

namespace {

// How much of a text or picture text the message column shows.
constexpr int kDescriptionLength = 32;

QString shortened(const QString &text)
{
    // Line breaks and runs of blanks become single spaces, to keep the cell on one line. The
    // ellipsis counts towards the length: 33 characters become 31 and the ellipsis, 32 in all.
    const QString line = text.simplified();
    return line.size() <= kDescriptionLength ? line : line.left(kDescriptionLength - 1) + QChar(0x2026);
}

// The tint behind a state that needs the user's eye, or none.
std::optional<QColor> tintOf(PartState state)
{
    switch (state) {
    case PartState::Delivered:
        return QColor(0xC8, 0xEB, 0xC8);
    case PartState::Failed:
    case PartState::Expired:
        return QColor(0xF4, 0xC2, 0xC2);
    case PartState::Unknown:
        return QColor(0xFA, 0xE0, 0xA0);
    default:
        return std::nullopt;
    }
}

} // namespace

OutboxTableModel::OutboxTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void OutboxTableModel::setEntries(const QList<OutboxEntry> &entries)
{
    m_entries = entries;
    rebuild();
}

void OutboxTableModel::setFilter(std::optional<PartState> state)
{
    m_filter = state;
    rebuild();
}

void OutboxTableModel::rebuild()
{
    QList<Row> rows;
    for (const OutboxEntry &entry : m_entries)
        for (const OutboxEntry::Recipient &recipient : entry.recipients) {
            // The filter looks at the rolled-up state, so the row has to be built before it can be
            // left out.
            Row row = rowFor(entry, recipient);
            if (!m_filter || row.state == *m_filter)
                rows.append(row);
        }
    // The comparison covers each field of a row, so a new time or error alone is enough for a
    // reset.
    if (rows == m_rows)
        return;
    // The rows must change only between these two calls, which tell views to drop the indexes they
    // hold.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int OutboxTableModel::rowOf(qint64 recipientId) const
{
    // The position found holds until the next reset; after that it has to be looked up again.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].recipientId == recipientId)
            return i;
    return -1;
}

OutboxTableModel::Row OutboxTableModel::rowFor(const OutboxEntry &entry, const OutboxEntry::Recipient &recipient)
{
    Row row;
    row.messageId = entry.id;
    row.recipientId = recipient.id;
    row.message = describe(entry);
    // Both values go in with one call, so a name that contains "%2" is not filled with the number.
    row.recipient = recipient.name.isEmpty() ? recipient.number
                                             : QStringLiteral("%1 (%2)").arg(recipient.name, recipient.number);
    row.state = Outbox::rollUp(recipient.parts);
    row.scheduled = entry.scheduled;
    for (const OutboxEntry::Part &part : recipient.parts) {
        row.parts.append(part.state);
        // The first part's time replaces the invalid one, later parts only a smaller one. A
        // recipient without parts keeps an invalid time, which timeText shows as empty.
        if (!row.time.isValid() || part.updated > row.time)
            row.time = part.updated;
        // Parts are taken in their stored order, so the error shown need not belong to the part
        // that changed last.
        if (row.error.isEmpty())
            row.error = part.error;
    }
    return row;
}

QString OutboxTableModel::describe(const OutboxEntry &entry)
{
    QString text;
    switch (entry.kind) {
    case 1:
        text = QStringLiteral("Logo");
        if (!entry.network.isEmpty())
            text += QStringLiteral(" for ") + entry.network;
        break;
    case 2:
        text = QStringLiteral("Picture");
        if (!entry.pictureText.trimmed().isEmpty())
            text += QStringLiteral(": ") + shortened(entry.pictureText);
        break;
    case 3:
        text = QStringLiteral("Text: ") + shortened(entry.payload);
        break;
    default:
        text = QStringLiteral("Message");
        break;
    }
    // The id goes in first and the text last, so a "%1" typed in a message stays as it is.
    return QStringLiteral("#%1 %2").arg(entry.id).arg(text);
}

// A queued message that waits for its time shows that time; any other its last change.
QString OutboxTableModel::timeText(const Row &row)
{
    const auto shown = [](const QDateTime &time) {
        return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    };
    // Once the message has left the queue, its scheduled time gives way to the last change.
    if (row.state == PartState::Queued && row.scheduled.isValid())
        return QStringLiteral("at ") + shown(row.scheduled);
    return row.time.isValid() ? shown(row.time) : QString();
}

// Where each part stands, for a message of several parts.
QString OutboxTableModel::partsText(const Row &row)
{
    if (row.parts.size() < 2)
        return stateText(row.state);
    QStringList lines;
    // Positions start at 0 and are shown from 1, so the first of three parts reads "part 1 of 3".
    for (int seq = 0; seq < row.parts.size(); ++seq)
        lines.append(QStringLiteral("part %1 of %2: %3").arg(seq + 1).arg(row.parts.size()).arg(stateText(row.parts[seq])));
    return lines.join(QLatin1Char('\n'));
}

QString OutboxTableModel::stateText(PartState state)
{
    if (state == PartState::Unknown)
        return QStringLiteral("unknown \u2014 check before resending");
    return PartStates::name(state);
}

bool OutboxTableModel::canResend(PartState state)
{
    return state == PartState::Failed || state == PartState::Unknown;
}

bool OutboxTableModel::canCancel(PartState state)
{
    return state == PartState::Queued;
}

int OutboxTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children; a count for a valid parent would make it look like a tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OutboxTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OutboxTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    // Answered before the column is looked at, so the tint runs across the whole row.
    if (role == Qt::BackgroundRole) {
        const std::optional<QColor> tint = tintOf(row.state);
        return tint ? QVariant(QBrush(*tint)) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case MessageColumn:
        return row.message;
    case RecipientColumn:
        return row.recipient;
    case StateColumn:
        // Only this column has a tooltip of its own; the others repeat the cell's text, which
        // helps when a narrow column cuts it off.
        return role == Qt::ToolTipRole ? partsText(row) : stateText(row.state);
    case TimeColumn:
        return timeText(row);
    case ErrorColumn:
        return row.error;
    default:
        return {};
    }
}

QVariant OutboxTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles stand in the order of the Column enum. A column added there without a title here
    // would get an empty heading.
    static const char *const kTitles[ColumnCount] = {"Message", "Recipient", "State", "Time", "Error"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
}
