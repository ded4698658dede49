/*
 * Turns logged transaction records into named, formatted values for a transaction view and its
 * text filter. The constructor builds a table indexed by parameter address from the catalogue of
 * the module's firmware; each entry holds the group, the row and two search labels. Decode names
 * each register pair through Named and formats its value through Describe, preferring values
 * parsed from the raw reply frame. Label and Names serve the filter. Places come from a
 * per-address list, which IndexDecimals fills from the status bytes in the parameter index; where
 * an address is unknown, the catalogue's own places are used.
 */
#include "TransactionDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CellValue.h"
#include "Identity.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "measurement/MeasurementText.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Marks an address whose decimals are not known, so Describe falls back to the catalogue.
constexpr uint8_t kUnknownDecimals = 255;
// The identity size is in bytes; each 16-bit register holds two of them.
constexpr int kIdentityRegisters = kIdentitySize / 2;

// 3 and 16 are the standard Modbus read and write of holding registers; 102 and 103 are treated
// the same way, as parameter pairs.
bool IsParamFunction(uint8_t function) {
    return function == 3 || function == 16 || function == 102 || function == 103;
}

// The places the catalogue gives a real row (its limits are written in them).
uint8_t CatalogueDecimals(const ParamDescriptor& row) {
    // Only a real-kind row carries places. They are bits 8 to 15 of decimalWord, so 0x0203 gives
    // 2.
    if ((row.attributes & 0xF00) != kKindReal) return 0;
    return static_cast<uint8_t>((row.decimalWord >> 8) & 0xFF);
}

// "输入信号类型--IT": the name before "--" and the short code after it.
void SplitRowName(const char* field, std::string* code, std::string* name) {
    const std::string full(field, strnlen(field, kTextSize));
    // The split is at the last "--", so a name that itself contains "--" keeps it. With no "--",
    // the whole text is the code and the name is empty. strnlen bounds the read by kTextSize, so
    // the text need not end in a null within it.
    const size_t dashes = full.rfind("--");
    if (dashes == std::string::npos) {
        *code = full;
        name->clear();
        return;
    }
    *name = full.substr(0, dashes);
    *code = full.substr(dashes + 2);
}

// "输入1/IT 输入信号类型": how a text filter finds a row.
std::string RowLabel(const char* group, const char* row) {
    std::string code, name;
    SplitRowName(row, &code, &name);
    return std::string(group, strnlen(group, kTextSize)) + "/" + code +
           (name.empty() ? "" : " " + name);
}

// The 32-bit values of a read's reply frame (address, function, byte count,
// data, CRC), high byte first on the wire.
std::vector<float> ReplyValues(const std::vector<uint8_t>& reply) {
    std::vector<float> values;
    // A frame is rejected when it is shorter than five bytes, when its function byte has bit 0x80
    // set, or when the byte count plus five is not the frame length: 8 data bytes need a 13-byte
    // frame.
    if (reply.size() < 5 || (reply[1] & 0x80) || reply[2] + 5u != reply.size()) return values;
    // The loop stops before the two CRC bytes; when the byte count is not a multiple of 4, its
    // last bytes are dropped.
    for (size_t at = 3; at + 4 <= reply.size() - 2; at += 4) {
        const uint32_t bits = uint32_t{reply[at]} << 24 | uint32_t{reply[at + 1]} << 16 |
                              uint32_t{reply[at + 2]} << 8 | reply[at + 3];
        float value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    return values;
}

// Printable characters of the identity registers' bytes.
std::string IdentityChars(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string text;
    // The highest byte comes first, as on the wire: the bits 0x41420043 give "ABC", because the
    // zero byte is skipped.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((bits >> shift) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text += c;
    }
    return text;
}

// A register the catalogue does not name: its value as a plain number.
std::string PlainText(float value) {
    char text[32];
    // "%.7g" gives up to seven significant digits, about the precision of a float.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string StatusWordText(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(TruncateToInt32(value)));
    return text;
}

}  // namespace

TransactionDecoder::TransactionDecoder() = default;

TransactionDecoder::TransactionDecoder(int32_t firmware, uint8_t channelCount,
                                       const uint8_t* measurementDecimals,
                                       std::vector<uint8_t> paramDecimals)
    : firmware_(firmware), channelCount_(channelCount), paramDecimals_(std::move(paramDecimals)) {
    // Without a decimals array every measurement shows one place. With one, exactly
    // measurementDecimals_.size() entries are copied from it.
    measurementDecimals_.fill(1);
    if (measurementDecimals)
        std::copy_n(measurementDecimals, measurementDecimals_.size(), measurementDecimals_.begin());
    uint8_t count = 0;
    // The catalogue may be null; rows_ then stays all empty and no parameter is named.
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    // Indexed directly by address, from 0 to kMaxParamAddress; a row with an address outside that
    // range is skipped below.
    rows_.resize(kMaxParamAddress + 1);
    // Group 0 is the placeholder; a parent group has no rows of its own.
    for (uint8_t g = 1; groups && g < count; ++g) {
        if ((groups[g].flags & 0x0F) == kGroupParent) continue;
        for (uint8_t r = 0; r < groups[g].rowCount; ++r) {
            const ParamDescriptor& row = groups[g].firstRow[r];
            if (row.address < 0 || row.address > kMaxParamAddress) continue;
            Row& slot = rows_[row.address];
            if (slot.row) continue;  // the first row with an address names it
            // Found by its name in either language, whichever is shown.
            const char* englishGroup = EnglishCatalogueText(groups[g].name);
            const char* englishRow = EnglishCatalogueText(row.name);
            // label uses the catalogue's own texts. englishLabel uses the English text of each
            // part where one exists and the catalogue text where none does.
            slot = Row{&groups[g], &row, RowLabel(groups[g].name, row.name),
                       RowLabel(englishGroup ? englishGroup : groups[g].name,
                                englishRow ? englishRow : row.name)};
        }
    }
}

std::vector<uint8_t> TransactionDecoder::IndexDecimals() {
    // Every address starts as unknown. An address gets the index's places only when the index has
    // a row for it and that row's status byte is nonzero.
    std::vector<uint8_t> decimals(kMaxParamAddress + 1, kUnknownDecimals);
    for (int32_t address = 1; address <= kMaxParamAddress; ++address) {
        uint8_t row = 0;
        const uint8_t group = ParamFindAddress(address, &row);
        // A row whose status was never read has 0 in every bit.
        if (group != 0 && ParamRowFlags(group, row) != 0)
            decimals[address] = ParamRowDecimals(group, row);
    }
    return decimals;
}

DecodedValue TransactionDecoder::Named(const TransactionRecord& record, int index,
                                       bool statusWords) const {
    DecodedValue v;
    v.reg = static_cast<uint16_t>(record.start + 2 * index);
    if (record.function == 4) {
        // Measurement pairs are the channels and then two more, the cold junctions: with 6
        // channels, pairs 0 to 7 are named and pair 8 stays unnamed.
        if (channelCount_ > 0 && v.reg / 2 < channelCount_ + 2) {
            v.meaning = RegisterMeaning::Measurement;
            v.code = MeasurementRowLabel(v.reg / 2, channelCount_);
        }
        return v;
    }
    if (!IsParamFunction(record.function)) return v;
    // A write to the key register is told apart by its value: only the status query key makes it
    // StatusKey.
    if (v.reg == kKeyRegister && (record.function == 102 || record.function == 16)) {
        const bool status = record.valueCount > 0 && record.values[0] == KeyValue(StatusQueryKey());
        v.meaning = status ? RegisterMeaning::StatusKey : RegisterMeaning::Key;
        return v;
    }
    if (v.reg >= kIdentityRegister && v.reg < kIdentityRegister + kIdentityRegisters) {
        v.meaning = RegisterMeaning::Identity;
        return v;
    }
    v.address = v.reg / 2;
    // An odd register is not the start of a pair, and an address without a catalogue row stays
    // unnamed, so meaning keeps its default.
    if (v.reg % 2 != 0 || v.address >= static_cast<int32_t>(rows_.size()) || !rows_[v.address].row)
        return v;
    const Row& row = rows_[v.address];
    // The caller decides statusWords; it marks a read whose values are status words rather than
    // parameter values.
    v.meaning = statusWords ? RegisterMeaning::StatusWord : RegisterMeaning::Parameter;
    // In the language in force, as the pages name it.
    const char* page = CatalogueText(row.group->name);
    v.page.assign(page, strnlen(page, kTextSize));
    SplitRowName(CatalogueText(row.row->name), &v.code, &v.name);
    return v;
}

void TransactionDecoder::Describe(DecodedValue* v, float number, bool statusWords) const {
    v->hasValue = true;
    switch (v->meaning) {
        case RegisterMeaning::Measurement:
            v->text = MeasurementText(number, measurementDecimals_[v->reg / 2], true);
            return;
        case RegisterMeaning::Parameter: {
            const ParamDescriptor& row = *rows_[v->address].row;
            // Places come from paramDecimals_ first. An address past its end, or one marked
            // unknown, falls back to the catalogue, which gives 0 for a row that is not real-kind.
            uint8_t places = v->address < static_cast<int32_t>(paramDecimals_.size())
                                 ? paramDecimals_[v->address]
                                 : kUnknownDecimals;
            if (places == kUnknownDecimals) places = CatalogueDecimals(row);
            v->text = RowCellText(row, places, number);
            return;
        }
        case RegisterMeaning::Identity:
            v->text = IdentityChars(number);
            return;
        case RegisterMeaning::Key:
        case RegisterMeaning::StatusKey:
            v->text = std::to_string(static_cast<uint32_t>(number));
            return;
        default:
            // Every other meaning, including StatusWord and unnamed registers, is shown in
            // hexadecimal when statusWords is set and as a plain number otherwise.
            v->text = statusWords ? StatusWordText(number) : PlainText(number);
    }
}

std::vector<DecodedValue> TransactionDecoder::Decode(const TransactionRecord& record,
                                                     bool statusWords,
                                                     const std::vector<uint8_t>* reply) const {
    std::vector<DecodedValue> decoded;
    if (record.kind != RecordKind::Transaction) return decoded;
    // Function 6 writes one plain 16-bit register (another master's; the
    // module's values go in pairs).
    if (record.function == 6 && record.count == 1) {
        DecodedValue v;
        v.reg = record.start;
        if (record.valueCount > 0) {
            v.hasValue = true;
            v.text = std::to_string(static_cast<long>(record.values[0]));
        }
        decoded.push_back(v);
        return decoded;
    }
    const bool pairs =
        record.function == 3 || record.function == 4 || IsParamFunction(record.function);
    // Values go in 32-bit pairs of 16-bit registers, so the count is half the register count,
    // rounded down. Functions outside these give no entries.
    const int count = pairs ? record.count / 2 : 0;
    std::vector<float> values(record.values, record.values + record.valueCount);
    const bool read = record.function == 3 || record.function == 4 || record.function == 103;
    // For a successful read that has a reply frame, the frame's values replace the recorded ones,
    // but only when their number equals the pair count; a frame that does not parse, or parses to
    // another count, leaves the recorded values in use.
    if (reply && read && record.result == 0) {
        std::vector<float> all = ReplyValues(*reply);
        if (all.size() == static_cast<size_t>(count)) values = std::move(all);
    }
    for (int i = 0; i < count; ++i) {
        decoded.push_back(Named(record, i, statusWords));
        // An entry beyond the recorded values keeps hasValue false and gets no text.
        if (i < static_cast<int>(values.size())) Describe(&decoded.back(), values[i], statusWords);
        // The master kept the access code out of the entry.
        if (record.masked && decoded.back().meaning == RegisterMeaning::Key)
            decoded.back().text = kMaskedValue;
    }
    return decoded;
}

std::string TransactionDecoder::Label(const TransactionRecord& record, int index) const {
    // Unlike Named, this does not require an even register: an odd one resolves to the pair it
    // falls in. An address without a catalogue row gives an empty label.
    const uint16_t reg = static_cast<uint16_t>(record.start + 2 * index);
    if (record.function == 4)
        return channelCount_ > 0 && reg / 2 < channelCount_ + 2
                   ? MeasurementRowLabel(reg / 2, channelCount_)
                   : std::string();
    const int32_t address = reg / 2;
    if (!IsParamFunction(record.function) || address >= static_cast<int32_t>(rows_.size()))
        return {};
    return rows_[address].label;
}

bool TransactionDecoder::Names(const TransactionRecord& record, const std::string& needle) const {
    if (record.kind != RecordKind::Transaction) return false;
    // Matches either label, so a filter typed in either language finds a parameter, and a
    // measurement is found by its row label.
    for (int i = 0; i < record.count / 2; ++i) {
        if (Label(record, i).find(needle) != std::string::npos) return true;
        const int32_t address = (record.start + 2 * i) / 2;
        if (IsParamFunction(record.function) && address < static_cast<int32_t>(rows_.size()) &&
            rows_[address].englishLabel.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace tarvo
