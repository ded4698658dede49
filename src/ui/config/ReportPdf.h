#pragma once
// The commissioning report printed to PDF with Qt's own PDF writer: the HTML
// of CommissioningReportHtml laid out by a text document on A4 pages.
#include <QString>
#include <string>

namespace tarvo {

// Writes the PDF whole (a failed write leaves no file under `path`). False
// with the reason in `error`.
bool WriteReportPdf(const QString& path, const std::string& html, std::string* error);

}  // namespace tarvo
