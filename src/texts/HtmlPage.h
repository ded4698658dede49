#pragma once
// The skeleton of the self-contained HTML pages the tool writes (the
// commissioning report, the batch record): one style, texts escaped.

#include <initializer_list>
#include <string>

namespace tarvo {

std::string HtmlEscaped(const std::string& text);
// A table row of escaped cells; `tag` "th" for a header row.
std::string HtmlRow(std::initializer_list<std::string> cells, const char* tag = "td");
// The page: the translated language tag, `title` (escaped here) as its
// title and first heading, then `body` as it is.
std::string HtmlPage(const std::string& title, const std::string& body);

}  // namespace tarvo
