#pragma once
// Configuration files (.tarvo.json): UTF-8 JSON written with Qt's JSON classes,
// saved whole (temporary file, then renamed) so a failed save never leaves a
// partial file under the chosen name; read back with every field checked
// against the catalogue of the file's firmware, so a damaged or foreign file
// is refused before anything is sent to a module.

#include <QByteArray>
#include <QString>
#include <string>

#include "module/ConfigTypes.h"

namespace tarvo {

QByteArray ConfigToJson(const ConfigSnapshot& snapshot);

// Parses and checks `json`: format version, types, the firmware's catalogue,
// every address in it, each value a number a module can hold (whole 32-bit
// numbers for integer and enumeration rows, a float for real rows). A value
// outside its row's range or options is kept as the module held it: what a
// save writes reads back. kConfigOk, or kConfigBadFile with a message naming
// the first problem (in Chinese, for the user).
int32_t ConfigFromJson(const QByteArray& json, ConfigSnapshot* snapshot, std::string* error);

// Writes the file whole. kConfigOk, or kConfigFileError with the reason
// ("磁盘已满" and the like); the file at `path` is then untouched.
int32_t WriteConfigFile(const QString& path, const ConfigSnapshot& snapshot, std::string* error);

// Reads and checks a file: kConfigOk, kConfigFileError (cannot be read) or
// kConfigBadFile, each with a message.
int32_t ReadConfigFile(const QString& path, ConfigSnapshot* snapshot, std::string* error);

// `path` with ".tarvo.json" appended when it does not end with it.
QString WithConfigSuffix(const QString& path);

}  // namespace tarvo
