#pragma once
// The rows of the journal grid DBGrid1: event time, event text, ID1, ID2.
// Rows are read from the store once per open or refill (one model reset);
// texts are looked up in the dictionary each time a row is drawn, so an
// edited dictionary shows on the next repaint.

#include "journal/journal_record.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QLocale>
#include <QPointer>

#include <array>

namespace harlix {

class EventDictionary;
class JournalStore;

class JournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, TextColumn, Code1Column, Code2Column, ColumnCount };
    // Grid column widths in pixels; 0 keeps the grid's default width.
    static constexpr std::array<int, ColumnCount> kColumnWidths = {0, 515, 41, 38};
    static QFont HeaderFont(); // Tahoma bold, 12 px
    static QFont GridFont();   // Tahoma, 11 px

    explicit JournalModel(QObject *parent = nullptr);

    // The model follows the store: every open, refill or close reloads it.
    void SetStore(const JournalStore *store);
    void SetDictionary(const EventDictionary *dictionary);
    void Reload();

    const JournalEntry &Entry(int row) const { return rows_.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QPointer<const JournalStore> store_;
    const EventDictionary *dictionary_ = nullptr;
    QList<JournalEntry> rows_;
};

} // namespace harlix
