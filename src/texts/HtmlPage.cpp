/*
 * Builds the HTML pages the tool writes. Cell text and the title are escaped through Qt and the
 * style sheet is fixed. The body is inserted unescaped, so callers build it from HtmlRow and other
 * escaped pieces.
 */
#include "HtmlPage.h"

#include <QString>

#include "Sentence.h"

namespace tarvo {

std::string HtmlEscaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

std::string HtmlRow(std::initializer_list<std::string> cells, const char* tag) {
    std::string row = "<tr>";
    for (const std::string& cell : cells)
        row += std::string("<") + tag + ">" + HtmlEscaped(cell) + "</" + tag + ">";
    return row + "</tr>\n";
}

std::string HtmlPage(const std::string& title, const std::string& body) {
    // Escaped once and used twice, in the title element and in the h1.
    const std::string escaped = HtmlEscaped(title);
    // The page's language tag is translated with its texts.
    return "<!DOCTYPE html>\n<html lang=\"" + Sentence("ReportHtml", "zh-CN") +
           "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped +
           "</title>\n<style>\n"
           "body { font-family: sans-serif; font-size: 10pt; }\n"
           "table { border-collapse: collapse; margin-bottom: 8pt; }\n"
           "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }\n"
           "th { background: #e8e8e8; }\n"
           "table.facts td:first-child { font-weight: bold; background: #f4f4f4; }\n"
           "h3 { margin: 10pt 0 4pt 0; }\n"
           "</style>\n</head>\n<body>\n<h1>" +
           escaped + "</h1>\n" + body + "</body>\n</html>\n";
}

}  // namespace tarvo
