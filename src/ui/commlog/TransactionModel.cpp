/*
 * Keeps the entries taken from the master's record in a deque capped at the given capacity, plus a
 * list of the rows the filter lets through. Rows are stored as running entry numbers rather than
 * deque positions, so dropping old entries from the front does not renumber them. Append adds
 * entries, inserts the passing ones as new rows at the end, then trims the front; SetFilter
 * rebuilds the row list from every held entry. Cell texts are built per row on demand, with the
 * decoder chosen for the record's slave, and cached for the last row asked for; every change that
 * moves or rewords rows must invalidate that cache.
 */
#include "TransactionModel.h"

#include <QBrush>
#include <QColor>

#include "texts/RecordTexts.h"

namespace tarvo {

TransactionModel::TransactionModel(size_t capacity, QObject* parent)
    : QAbstractTableModel(parent),
      capacity_(capacity),
      decoder_(std::make_shared<const TransactionDecoder>()) {}

// Checks in turn: background polling unless it is asked for, errors only, the function choice,
// then the decoder's name match. kLinkRows keeps only link events, a positive code keeps only
// transactions of that code, and 0 lets every kind pass; with function 4, a link event and a
// function 3 transaction are both hidden.
bool TransactionModel::Passes(const Entry& e) const {
    const TransactionRecord& r = e.record;
    if (r.background && !filter_.showPolling) return false;
    if (filter_.errorsOnly && !IsErrorRecord(r)) return false;
    if (filter_.function == TransactionFilter::kLinkRows && r.kind != RecordKind::LinkEvent)
        return false;
    if (filter_.function > 0 &&
        (r.kind != RecordKind::Transaction || r.function != filter_.function))
        return false;
    return needle_.empty() || DecoderFor(r).Names(r, needle_);
}

void TransactionModel::Append(const std::vector<TransactionRecord>& records) {
    std::vector<uint64_t> added;
    for (const TransactionRecord& r : records) {
        // The tracker is handed each record in order, so its answer for whether the values are
        // status words can depend on the records before it.
        Entry e{r, tracker_.Take(r)};
        stats_.Add(r);
        entries_.push_back(e);
        // The entry's number counts every entry ever held: with 2 dropped and 5 now held, the
        // newest is number 6.
        if (Passes(e)) added.push_back(dropped_ + entries_.size() - 1);
    }
    if (!added.empty()) {
        const int first = static_cast<int>(shown_.size());
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }
    // Trimming comes after the rows were inserted, so a burst larger than the spare room briefly
    // inserts rows that DropOldest removes again at once.
    DropOldest();
}

void TransactionModel::DropOldest() {
    if (entries_.size() <= capacity_) return;
    const size_t drop = entries_.size() - capacity_;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
    size_t gone = 0;
    while (gone < shown_.size() && shown_[gone] < dropped_) ++gone;
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
        shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(gone));
        // Rows move up by `gone`, so the cached texts would belong to another row.
        cachedRow_ = -1;
        endRemoveRows();
    }
}

void TransactionModel::SetFilter(const TransactionFilter& filter) {
    beginResetModel();
    filter_ = filter;
    needle_ = filter.text.trimmed().toStdString();
    shown_.clear();
    // Entry i gets number dropped_ + i, the same numbering Append uses.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Passes(entries_[i])) shown_.push_back(dropped_ + i);
    cachedRow_ = -1;
    endResetModel();
}

void TransactionModel::SetDecoder(std::shared_ptr<const TransactionDecoder> decoder) {
    // A null decoder falls back to a default one, so Decoder and DecoderFor always have an object
    // to return.
    decoder_ = decoder ? std::move(decoder) : std::make_shared<const TransactionDecoder>();
    Redecode();
}

void TransactionModel::SetSlaveDecoder(uint8_t slave,
                                       std::shared_ptr<const TransactionDecoder> decoder) {
    if (decoder)
        slaveDecoders_.insert_or_assign(slave, std::move(decoder));
    else
        slaveDecoders_.erase(slave);
    Redecode();
}

const TransactionDecoder& TransactionModel::DecoderFor(const TransactionRecord& record) const {
    // A decoder set for the record's slave wins over the general one, whatever the record's kind.
    const auto it = slaveDecoders_.find(record.slave);
    return it != slaveDecoders_.end() ? *it->second : *decoder_;
}

void TransactionModel::Redecode() {
    cachedRow_ = -1;
    // Names may match the text filter differently now.
    if (!needle_.empty()) return SetFilter(filter_);
    // Without a text filter the same rows stay and only their texts change.
    if (!shown_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

void TransactionModel::Retranslate() {
    cachedRow_ = -1;
    emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
    if (!shown_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

void TransactionModel::Clear() {
    beginResetModel();
    // Adding the cleared count keeps entry numbers rising, so numbers handed out after a Clear
    // never repeat earlier ones.
    dropped_ += entries_.size();
    entries_.clear();
    shown_.clear();
    stats_.Clear();
    cachedRow_ = -1;
    endResetModel();
}

const TransactionModel::Entry& TransactionModel::Shown(int row) const {
    return entries_[shown_[static_cast<size_t>(row)] - dropped_];
}

const TransactionRecord& TransactionModel::RecordAt(int row) const {
    return Shown(row).record;
}

bool TransactionModel::StatusWordsAt(int row) const {
    return Shown(row).statusWords;
}

int TransactionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TransactionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QString TransactionModel::Text(int row, int column) const {
    // A row's cells are asked for one after another, so one decode per row fills all eight texts
    // for the rest of that row.
    if (cachedRow_ != row) {
        const Entry& e = Shown(row);
        const TransactionRecord& r = e.record;
        const bool transaction = r.kind == RecordKind::Transaction;
        const std::vector<DecodedValue> decoded = DecoderFor(r).Decode(r, e.statusWords);
        cachedTexts_ = {ClockText(r),
                        transaction ? QString::number(r.slave) : QString(),
                        RecordFunctionText(r),
                        RegistersText(decoded),
                        ValuesText(decoded),
                        ResponseText(r),
                        transaction && r.retries > 0 ? QString::number(r.retries) : QString(),
                        OutcomeText(r)};
        cachedRow_ = row;
    }
    // The list is in Column order, so a Column value indexes it directly.
    return cachedTexts_[column];
}

QVariant TransactionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::ForegroundRole && IsErrorRecord(Shown(index.row()).record))
        return QBrush(QColor(255, 0, 0));
    if (role == Qt::TextAlignmentRole &&
        (index.column() == Response || index.column() == Retries || index.column() == Slave))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TransactionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Time:
            return tr("时间");
        case Slave:
            return tr("从站");
        case Function:
            return tr("功能");
        case Registers:
            return tr("参数");
        case Values:
            return tr("数值");
        case Response:
            return tr("应答ms");
        case Retries:
            return tr("重试");
        case Result:
            return tr("结果");
        default:
            return {};
    }
}

}  // namespace tarvo
