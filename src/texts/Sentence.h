#pragma once
// A sentence both fronts show, in the language in force. Its Chinese is the
// source text of the English catalogue: lupdate reads Sentence as
// QCoreApplication::translate (scripts/check-translations.sh), so the
// context and the text are written as literals and nothing else is passed.

#include <initializer_list>
#include <string>

namespace tarvo {

// The translation of `text`.
std::string Sentence(const char* context, const char* text);
// `text` with %1..%9 replaced by `args` in one pass: an argument holding
// "%2" is never replaced again.
std::string Filled(const std::string& text, std::initializer_list<std::string> args);

}  // namespace tarvo
