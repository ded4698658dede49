#pragma once
// What the registers of a transaction record's entry are in the connected
// module's terms: catalogue parameters by page, short code and name with
// their values as the pages show them, live-value rows, the key register,
// status words and the identity text; what the catalogue does not name
// stays a plain register. Returns data: the fronts word it.
//
// A decoder is immutable and uses no global state (not the parameter
// index) but the language in force, which names what it decodes; a window
// may decode on its own thread while an operation runs. It is made anew
// when what it knows of the module changes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modbus/TransactionRecord.h"
#include "paramdb/ParamTypes.h"

namespace tarvo {

enum class RegisterMeaning : uint8_t {
    Register,     // not named by the catalogue
    Parameter,    // a catalogue row
    Measurement,  // a live-value row
    Key,          // the key register, given an access code
    StatusKey,    // the key register, given the status query key
    StatusWord,   // a parameter's status word (read after the status query key)
    Identity,     // the identity text
};

// What an access code reads as wherever an entry is shown or exported.
constexpr char kMaskedValue[] = "****";

struct DecodedValue {
    RegisterMeaning meaning = RegisterMeaning::Register;
    uint16_t reg = 0;     // first register (as the pages show a parameter's address)
    int32_t address = 0;  // the catalogue address of a parameter or status word
    // Page and name in the catalogue language in force.
    std::string page;  // "输入1"
    std::string code;  // "IT"; the whole row name when it has no short code
    std::string name;  // "输入信号类型"; empty when the row has no short code
    std::string text;  // the value as shown; empty when the entry carries none
    bool hasValue = false;
};

class TransactionDecoder {
  public:
    // No module known: only what every module shares is named (the key
    // register, the identity text).
    TransactionDecoder();
    // The module with `firmware` (its catalogue), `channelCount` channels
    // and the measurement rows' `measurementDecimals` (13 entries, may be
    // null); `paramDecimals` by catalogue address, 255 where unknown (then
    // the catalogue's own places), as IndexDecimals() gives them.
    TransactionDecoder(int32_t firmware, uint8_t channelCount, const uint8_t* measurementDecimals,
                       std::vector<uint8_t> paramDecimals);

    // The places the parameter index holds now for every address, for the
    // constructor; read on the thread that owns the index.
    static std::vector<uint8_t> IndexDecimals();

    // One entry per 32-bit value (register pair) of a transaction (the one
    // 16-bit register of a function-6 write another master sent), with the
    // values of `reply` (the record's reply frame) when given, else those
    // the entry keeps. `statusWords`: a read right after the status query key.
    std::vector<DecodedValue> Decode(const TransactionRecord& record, bool statusWords,
                                     const std::vector<uint8_t>* reply = nullptr) const;
    // Whether a parameter or row the entry touches has `needle` (UTF-8) in
    // its page, code or name, in Chinese or in English (a parameter), or as
    // the live values are named now (a live-value row).
    bool Names(const TransactionRecord& record, const std::string& needle) const;

    bool KnowsModule() const { return firmware_ > 0; }

  private:
    struct Row {
        const ParamGroup* group = nullptr;
        const ParamDescriptor* row = nullptr;
        std::string label;         // "输入1/IT 输入信号类型"
        std::string englishLabel;  // "Input 1/IT Input type"
    };
    DecodedValue Named(const TransactionRecord& record, int index, bool statusWords) const;
    void Describe(DecodedValue* value, float number, bool statusWords) const;
    std::string Label(const TransactionRecord& record, int index) const;

    int32_t firmware_ = 0;
    uint8_t channelCount_ = 0;
    std::array<uint8_t, 13> measurementDecimals_{};
    std::vector<uint8_t> paramDecimals_;
    std::vector<Row> rows_;  // by catalogue address
};

}  // namespace tarvo
