#pragma once
// A module's configuration as the tool saves, compares and restores it: every
// parameter of the pages an access level admits, each with its value in the
// units its page shows and the status the module reported for it.

#include <cstdint>
#include <string>
#include <vector>

#include "modbus/RegisterAccess.h"
#include "module/BusLine.h"

namespace tarvo {

// Version of the file layout; a reader refuses any other.
constexpr int kConfigFormatVersion = 1;
constexpr char kConfigFileSuffix[] = ".tarvo.json";

// Result codes of the configuration operations (return values, never thrown).
constexpr int32_t kConfigOk = 1;
constexpr int32_t kConfigReadFailed = -1;     // a transaction failed: the module's error
constexpr int32_t kConfigCancelled = -2;      // the user stopped it
constexpr int32_t kConfigNothingToRead = -3;  // the access level admits no parameter
constexpr int32_t kConfigFileError = -4;      // the file could not be read or written
constexpr int32_t kConfigBadFile = -5;        // the file's content is refused
constexpr int32_t kConfigRefused = -6;        // the file belongs to another model or catalogue
constexpr int32_t kConfigWriteFailed = -7;    // a write or its read-back failed

enum class ParamKind { Integer, Real, Enumeration };

struct ConfigParam {
    std::string group;  // page (group) name
    std::string name;   // row name
    int32_t address = 0;
    ParamKind kind = ParamKind::Integer;
    // Integer and real rows: the value in natural units (a real keeps every
    // digit of the module's float, so writing it back is exact). Enumerations:
    // the option number.
    double value = 0.0;
    std::string text;  // as the page shows it: the option text of an enumeration
    bool readOnly = false;
    bool hidden = false;
    uint8_t decimals = 0;  // decimal places the module reported (real rows)
};

struct ConfigSnapshot {
    int formatVersion = kConfigFormatVersion;
    std::string toolVersion;
    std::string savedAt;   // ISO 8601 with offset
    BusLine line;          // the line the module was reached on
    uint8_t address = 0;   // its slave address there
    std::string identity;  // the module's identity text
    int32_t firmware = 0;
    uint8_t channelCount = 0;
    std::string catalogue;  // "older" or "newer"
    uint8_t accessLevel = 0;
    std::vector<ConfigParam> params;

    const ConfigParam* Find(int32_t address) const;
};

// What an operation needs to talk to the module.
struct ModuleLink {
    IRegisterAccess& access;
    ICaller* caller = nullptr;
    uint8_t slave = 1;
    int32_t accessCode = 0;  // written to the key register before values are read or written
};

// "older" below firmware 135, "newer" from it on.
std::string CatalogueName(int32_t firmware);
// The identity text without its firmware version ("KVT742-136" -> "KVT742").
std::string ModelOfIdentity(const std::string& identity);
// "integer", "real", "enumeration" and back; false for another name.
const char* ParamKindName(ParamKind kind);
bool ParamKindFromName(const std::string& name, ParamKind* kind);
// The value of a row as the module holds it: the option number of an
// enumeration, else the value, as the single-precision float sent on the line.
float ConfigParamWireValue(const ConfigParam& param);
// The shortest decimal text that reads back as the same float ("0.1", "8").
std::string ShortestFloatText(float value);

}  // namespace tarvo
