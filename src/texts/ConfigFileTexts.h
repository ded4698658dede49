#pragma once
// Why a configuration file was not read or written, as both fronts say it:
// the window in its message, the command line after the file's name.

#include <string>

#include "module/ConfigFile.h"

namespace tarvo {

// "配置文件有误：" and the first problem with its place in the file, or the
// file failure ("无法打开文件：..."), whichever `error` holds.
std::string ConfigFileErrorText(const ConfigFileError& error);

// The problem alone, with its place ("第3个参数（地址524）：值应为整数，文件中为1.5").
std::string FileProblemText(const FileProblem& problem);

}  // namespace tarvo
