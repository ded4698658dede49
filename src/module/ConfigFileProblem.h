#pragma once
// The first problem found in a configuration file's content: what is wrong,
// where (the section, the parameter's position and address), and the values
// it concerns, for the fronts to word.

#include <cstdint>
#include <string>

#include "module/ConfigTypes.h"

namespace tarvo {

enum class FileSection { Root, Line, Module, Param };

// The JSON type a field must have.
enum class FieldType { Text, Number, Bool, Object, Array };

enum class FileProblemKind {
    None,
    NotJson,             // `number`: byte offset; `found`: the parser's message
    NotAnObject,         // the document is not one JSON object
    NotConfigFile,       // no "format": "tarvo-max-config"
    UnsupportedVersion,  // `number`: the format version found
    TooLarge,            // `number`: the file's size in bytes
    FieldMissing,        // `key`
    FieldWrongType,      // `key`, `expected`
    FieldOutOfRange,     // `key` must be a whole number `low`..`high`; `value` found
    BadParity,           // `found`: the parity text, not N, O or E
    WrongCatalogue,      // `found`: the catalogue named; `firmware`: the module's
    ParamNotObject,      // the parameter is not a JSON object
    UnknownKind,         // `found`: the kind named
    WrongKind,           // `expectedKind` per the catalogue, `foundKind` in the file
    RealTooLarge,        // `value` beyond a float
    NotWhole,            // `value` not a whole number
    IntegerTooLarge,     // `value` beyond a 32-bit whole number
    NotInCatalogue,      // the address is not in `firmware`'s catalogue
    DuplicateAddress,    // `number`: the address met before
};

struct FileProblem {
    FileProblemKind kind = FileProblemKind::None;
    FileSection section = FileSection::Root;
    int paramIndex = 0;     // Param: position in "parameters", from 0
    int32_t address = 0;    // Param: its address once read; 0 before
    bool inStatus = false;  // Param: the problem lies in its "status"
    std::string key{};      // the field
    FieldType expected = FieldType::Text;
    int64_t low = 0;
    int64_t high = 0;
    double value = 0.0;   // a number from the file
    int64_t number = 0;   // a whole fact: offset, version, size, address
    std::string found{};  // a text from the file (or the JSON parser's message)
    ParamKind expectedKind = ParamKind::Integer;
    ParamKind foundKind = ParamKind::Integer;
    int32_t firmware = 0;

    friend bool operator==(const FileProblem&, const FileProblem&) = default;
};

}  // namespace tarvo
