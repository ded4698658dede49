#pragma once
// The transaction record as a table: the entries the log window took from
// the master's record (at most as many as the record keeps), those the
// filters let through as rows, newest at the bottom. Texts are made when a
// row is drawn, by the current decoder, so a table of 100,000 entries costs
// the entries and an index, not a widget or a string per row.
#include <QAbstractTableModel>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "modbus/RecordStats.h"
#include "modbus/TransactionRecord.h"
#include "module/StatusQueryTracker.h"
#include "module/TransactionDecoder.h"

namespace tarvo {

struct TransactionFilter {
    bool errorsOnly = false;
    int function = 0;          // 0: all; a function code; kLinkRows: link events
    bool showPolling = false;  // the log shows foreground traffic unless asked
    QString text;              // in a parameter's page, code or name
    static constexpr int kLinkRows = -1;
};

class TransactionModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Time, Slave, Function, Registers, Values, Response, Retries, Result, Columns };

    explicit TransactionModel(size_t capacity, QObject* parent = nullptr);

    // New entries of the record, in order; the oldest go beyond the capacity.
    void Append(const std::vector<TransactionRecord>& records);
    void SetFilter(const TransactionFilter& filter);
    const TransactionFilter& Filter() const { return filter_; }
    void SetDecoder(std::shared_ptr<const TransactionDecoder> decoder);
    // What one slave's entries are decoded by (a line monitor hears
    // several modules); the decoder above decodes the others.
    void SetSlaveDecoder(uint8_t slave, std::shared_ptr<const TransactionDecoder> decoder);
    // Every row and header drawn again in the language in force.
    void Retranslate();
    const TransactionDecoder& Decoder() const { return *decoder_; }
    const TransactionDecoder& DecoderFor(const TransactionRecord& record) const;
    void Clear();

    // The entry shown at `row`, and whether its values are status words.
    const TransactionRecord& RecordAt(int row) const;
    bool StatusWordsAt(int row) const;
    // Every entry held, shown or not, oldest first.
    size_t Held() const { return entries_.size(); }
    const TransactionRecord& HeldAt(size_t index) const { return entries_[index].record; }
    bool HeldStatusWords(size_t index) const { return entries_[index].statusWords; }
    // Everything taken since the start or the last Clear.
    const RecordStats& Stats() const { return stats_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    struct Entry {
        TransactionRecord record;
        bool statusWords = false;
    };
    bool Passes(const Entry& entry) const;
    const Entry& Shown(int row) const;
    void DropOldest();
    void Redecode();
    QString Text(int row, int column) const;

    size_t capacity_;
    std::deque<Entry> entries_;
    uint64_t dropped_ = 0;         // entries dropped from the front so far
    std::vector<uint64_t> shown_;  // entry numbers (dropped_ + index) of the rows
    TransactionFilter filter_;
    std::string needle_;  // filter_.text in UTF-8
    std::shared_ptr<const TransactionDecoder> decoder_;
    std::map<uint8_t, std::shared_ptr<const TransactionDecoder>> slaveDecoders_;
    StatusQueryTracker tracker_;
    RecordStats stats_;
    // The texts of the row drawn last: a row's cells are asked for in turn.
    mutable int cachedRow_ = -1;
    mutable QStringList cachedTexts_;
};

}  // namespace tarvo
