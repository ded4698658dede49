#pragma once
// Configuration files (.tarvo.json): UTF-8 JSON written with Qt's JSON classes,
// saved whole (temporary file, then renamed) so a failed save never leaves a
// partial file under the chosen name; read back with every field checked
// against the catalogue of the file's firmware, so a damaged or foreign file
// is refused before anything is sent to a module.

#include <QByteArray>
#include <QString>

#include "files/FileFailure.h"
#include "module/ConfigFileProblem.h"
#include "module/ConfigTypes.h"

namespace tarvo {

// Why a file was not read or written: `file` for kConfigFileError, `problem`
// for kConfigBadFile.
struct ConfigFileError {
    FileFailure file;
    FileProblem problem;
};

QByteArray ConfigToJson(const ConfigSnapshot& snapshot);

// Parses and checks `json`: format version, types, the firmware's catalogue,
// every address in it, each value a number a module can hold (whole 32-bit
// numbers for integer and enumeration rows, a float for real rows). A value
// outside its row's range or options is kept as the module held it: what a
// save writes reads back. kConfigOk, or kConfigBadFile with the first problem
// in `error` (may be null).
int32_t ConfigFromJson(const QByteArray& json, ConfigSnapshot* snapshot, ConfigFileError* error);

// Writes the file whole. kConfigOk, or kConfigFileError (a full disk and the
// like); the file at `path` is then untouched.
int32_t WriteConfigFile(const QString& path, const ConfigSnapshot& snapshot,
                        ConfigFileError* error);

// Reads and checks a file: kConfigOk, kConfigFileError (cannot be read) or
// kConfigBadFile (a file too large counts as bad content).
int32_t ReadConfigFile(const QString& path, ConfigSnapshot* snapshot, ConfigFileError* error);

// `path` with ".tarvo.json" appended when it does not end with it.
QString WithConfigSuffix(const QString& path);

}  // namespace tarvo
