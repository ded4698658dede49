#pragma once
// Pieces of the CSV files the tool writes (measurement records, trend
// exports): UTF-8 with a byte-order mark so spreadsheet programs pick the
// encoding, CRLF line ends, fields quoted only where they must be.
#include <string>

namespace tarvo {

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// `text` as one CSV field: quoted (quotes doubled) when it holds a
// separator, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace tarvo
