/*
 * Supplies the journal grid from its own copy of the store's entries. SetStore and the store's
 * Reset signal both lead to Reload, which swaps the copy inside one model reset, and data() then
 * formats a cell from that copy when a view asks for it. The store is held weakly and may be
 * destroyed first; the dictionary is a plain pointer, so it must stay alive until SetDictionary
 * replaces it.
 */
#include "journal/journal_model.h"

#include "journal/event_dictionary.h"
#include "journal/journal_store.h"

namespace harlix {
namespace {

// Sized in pixels, as the column widths are, so text and columns do not drift apart when the
// screen's DPI changes.
QFont TahomaPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont JournalModel::HeaderFont() { return TahomaPixels(12, true); }
QFont JournalModel::GridFont() { return TahomaPixels(11, false); }

JournalModel::JournalModel(QObject *parent) : QAbstractTableModel(parent) {}

void JournalModel::SetStore(const JournalStore *store)
{
    // Without this the old store's resets would still reload the model, and setting the same store
    // twice would reload it twice per reset.
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (store_)
        connect(store_, &JournalStore::Reset, this, &JournalModel::Reload);
    Reload();
}

void JournalModel::SetDictionary(const EventDictionary *dictionary)
{
    dictionary_ = dictionary;
    // Only the texts depend on the dictionary, so a reset, which would lose the selection, is not
    // needed. With no rows the last index would be row -1.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, TextColumn), index(rowCount() - 1, TextColumn), {Qt::DisplayRole});
}

void JournalModel::Reload()
{
    beginResetModel();
    rows_ = store_ ? store_->Entries() : QList<JournalEntry>();
    endResetModel();
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int JournalModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const JournalEntry &entry = rows_.at(index.row());
    const auto column = static_cast<Column>(index.column());
    if (role == Qt::TextAlignmentRole && (column == Code1Column || column == Code2Column))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case TimeColumn:
        return FormatEventTime(entry.time);
    case TextColumn:
        return dictionary_ ? dictionary_->EventText(entry.code1, entry.code2) : QString();
    case Code1Column:
        return entry.code1;
    case Code2Column:
        return entry.code2;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get an empty title; the base class would number them.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // The codes' titles are the codes' names, the same in every language.
    static const std::array<const char *, ColumnCount> kTitles = {QT_TR_NOOP("Event time"),
                                                                  QT_TR_NOOP("Event description"), "ID1", "ID2"};
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return tr(kTitles[section]);
    case Qt::FontRole:
        return HeaderFont();
    case Qt::TextAlignmentRole: {
        const bool centred = section == Code1Column || section == Code2Column;
        return QVariant::fromValue(Qt::Alignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter)));
    }
    default:
        return {};
    }
}

Qt::ItemFlags JournalModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace harlix
