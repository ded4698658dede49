/*
 * Holds an INI file as a vector of raw text lines and edits it in place. Read loads the lines.
 * Value and Set scan them with the parsing helpers to find a section header and then a key. Save
 * joins the lines with newlines and writes them back. Lines the helpers do not recognise, such as
 * comments and blank lines, are never changed, so setting one key leaves the rest of the file as
 * it was. Set changes only memory; Save or Write must follow to reach the disk.
 */
#include "IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "files/WholeFile.h"

namespace tarvo {
namespace {

std::string Trim(const std::string& s) {
    // Only spaces, tabs and carriage returns are trimmed; a line made only of these trims to
    // empty.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool IsHeader(const std::string& line, std::string* name) {
    const std::string t = Trim(line);
    // "[ a ]" gives the name "a", and "[]" counts as a header with an empty name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    if (name) *name = Trim(t.substr(1, t.size() - 2));
    return true;
}

// Key comparison is case-insensitive, as Windows INI files are.
bool SameKey(const std::string& a, const std::string& b) {
    // The sizes are compared first, so strncasecmp over a.size() characters compares the whole of
    // both strings; strncasecmp is the POSIX function.
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool KeyOf(const std::string& line, std::string* key, std::string* value) {
    const std::string t = Trim(line);
    // Lines starting with ';' or '#' are comments. Only the first '=' splits a line, so "a = b =
    // c" has the key "a" and the value "b = c".
    if (t.empty() || t[0] == ';' || t[0] == '#') return false;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(t.substr(0, eq));
    if (value) *value = Trim(t.substr(eq + 1));
    return true;
}

std::string Reason() {
    // errno is read at the moment of the call, so this must run right after the failing call,
    // before anything else can change errno.
    return std::strerror(errno);
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::Read(std::string* error) {
    lines_.clear();
    std::error_code ec;
    // A missing file reads as empty and succeeds. When exists() itself fails, fopen below is tried
    // and reports the reason.
    if (!std::filesystem::exists(path_, ec) && !ec) return true;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        if (error) *error = path_ + ": " + Reason();
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    // The reason is taken before fclose, which could change errno.
    const std::string reason = failed ? Reason() : std::string();
    std::fclose(f);
    if (failed) {
        if (error) *error = path_ + ": " + reason;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits only on '\n', so the '\r' of a CRLF ending is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
    }
    return true;
}

int IniFile::FindSection(const std::string& section) const {
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (IsHeader(lines_[i], &name) && SameKey(name, section)) return static_cast<int>(i);
    return -1;
}

int IniFile::FindKey(int header, const std::string& key, int* end) const {
    int found = -1;
    *end = header + 1;
    // The scan stops at the next header. end moves past every non-empty line, so blank lines
    // between sections stay below a newly inserted key. For example, header 2, keys 3 and 4, blank
    // 5 and header 6 give end 5.
    for (size_t i = header + 1; i < lines_.size() && !IsHeader(lines_[i], nullptr); ++i) {
        std::string k;
        // Only the first occurrence of a repeated key is found.
        if (found < 0 && KeyOf(lines_[i], &k, nullptr) && SameKey(k, key))
            found = static_cast<int>(i);
        if (!Trim(lines_[i]).empty()) *end = static_cast<int>(i) + 1;
    }
    return found;
}

std::optional<std::string> IniFile::Value(const std::string& section,
                                          const std::string& key) const {
    const int header = FindSection(section);
    if (header < 0) return std::nullopt;
    int end = 0;
    const int at = FindKey(header, key, &end);
    if (at < 0) return std::nullopt;
    std::string k, v;
    // KeyOf cannot fail here, because FindKey already matched this line through it.
    KeyOf(lines_[at], &k, &v);
    return v;
}

bool IniFile::Write(const std::string& section, const std::string& key, const std::string& value,
                    std::string* error) {
    Set(section, key, value);
    return Save(error);
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    // The value is written as given, with no quoting or escaping.
    const std::string line = key + "=" + value;
    const int header = FindSection(section);
    if (header < 0) {
        // A blank line separates the new section from the one before, unless the file is empty or
        // already ends with a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
    } else {
        int end = 0;
        const int at = FindKey(header, key, &end);
        if (at >= 0)
            lines_[at] = line;
        else
            lines_.insert(lines_.begin() + end, line);
    }
}

bool IniFile::Save(std::string* error) const {
    std::string data;
    for (const auto& l : lines_) data.append(l).append(1, '\n');
    // Where only the file itself is writable (its folder is not), it can only
    // be rewritten in place.
    FileFailure failure;
    // The final true allows the in-place rewrite described above when a new file cannot be made
    // beside the old one.
    if (WriteWholeFile(QString::fromStdString(path_), QByteArray::fromStdString(data), &failure,
                       true))
        return true;
    if (error) *error = path_ + ": " + failure.reason;
    return false;
}

}  // namespace tarvo
