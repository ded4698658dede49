#pragma once
// File names for several modules from one pattern, so that one command
// saves a whole line: "{address}" the module's address (5), "{identity}"
// its identity text with the characters no file name may hold made "_"
// ("KVT742-136_A5_#3"), "{date}" today's local date (2026-12-14). Used by
// both fronts' save and report.

#include <cstddef>
#include <string>
#include <vector>

#include "module/ModuleConnection.h"

namespace tarvo {

enum class NamePatternProblem {
    None,
    UnknownWord,  // "{word}" that names nothing: `word`
    Unclosed,     // a "{" without its "}"
};

struct NamePatternCheck {
    NamePatternProblem problem = NamePatternProblem::None;
    std::string word;
};

// Whether `text` is a pattern at all (holds a "{"); a name without one is
// taken as it is.
bool IsNamePattern(const std::string& text);
NamePatternCheck CheckNamePattern(const std::string& pattern);
// Whether `pattern` holds "{word}" (word without the braces).
bool PatternHolds(const std::string& pattern, const std::string& word);
// Whether the pattern may give two modules of a line one name: it lacks
// {address}. (Without {identity} either, it surely does.)
bool PatternMayClash(const std::string& pattern);

// Today's local date as {date} gives it, "2026-12-14".
std::string PatternDate();
// `pattern` (checked) for the module `info`, {date} as `date`.
std::string ExpandNamePattern(const std::string& pattern, const ModuleInfo& info,
                              const std::string& date);

// The first two of `names` that are equal: true with their places in
// `first` < `second`; false when all differ.
bool FindNameClash(const std::vector<std::string>& names, size_t* first, size_t* second);

}  // namespace tarvo
