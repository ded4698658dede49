/*
 * Turns each request into one JSON line and appends it to the record file, flushing after every
 * line. The static Line overloads build the text, and the second one reuses the first and adds the
 * line settings and module numbers. Record writes through Write, which does nothing until Open has
 * succeeded.
 */
#include "RequestRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "SimulatedLine.h"

namespace tarvo::sim {
namespace {

std::string Number(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no NaN or infinity
    char text[32];
    // %.9g keeps nine significant digits, enough to give back any float exactly.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

bool IsWrite(uint8_t function) {
    return function == kFnWriteParams || function == kFnWriteMultiple;
}

}  // namespace

RequestRecorder::~RequestRecorder() {
    if (file_) std::fclose(file_);
}

bool RequestRecorder::Open(const std::string& path, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    // The reason is written only when the caller passed a place for it.
    if (!file_ && error) *error = path + ": " + std::strerror(errno);
    return file_ != nullptr;
}

std::string RequestRecorder::Line(const SlaveRequest& request, double seconds) {
    char head[128];
    std::snprintf(head, sizeof head, "{\"t\":%.6f,\"addr\":%u,\"fn\":%u,\"start\":%u,\"count\":%u",
                  seconds, request.address, request.function, request.start, request.count);
    std::string line = head;
    // Written data is read as 4-byte floats. Eight data bytes give both "value" and "values" with
    // two entries, four give "value" only, and bytes past a multiple of four are not shown.
    const size_t values = IsWrite(request.function) ? request.data.size() / 4 : 0;
    if (values > 0) line += ",\"value\":" + Number(GetFloat(request.data.data()));
    if (values > 1) {
        line += ",\"values\":[";
        for (size_t i = 0; i < values; ++i)
            line += (i ? "," : "") + Number(GetFloat(request.data.data() + 4 * i));
        line += "]";
    }
    return line + "}";
}

std::string RequestRecorder::Line(const SlaveRequest& request, double seconds,
                                  const SerialSettings& sent, const std::vector<int>& modules) {
    std::string line = Line(request, seconds);
    // Removing the closing brace lets the extra fields go into the same object.
    line.pop_back();  // the closing brace
    line += ",\"line\":\"" + LineSpecText(sent) + "\",\"modules\":[";
    for (size_t i = 0; i < modules.size(); ++i) line += (i ? "," : "") + std::to_string(modules[i]);
    return line + "]}";
}

void RequestRecorder::Record(const SlaveRequest& request, double seconds) {
    Write(Line(request, seconds));
}

void RequestRecorder::Record(const SlaveRequest& request, double seconds,
                             const SerialSettings& sent, const std::vector<int>& modules) {
    Write(Line(request, seconds, sent, modules));
}

void RequestRecorder::Write(const std::string& line) {
    if (!file_) return;
    std::fputs((line + "\n").c_str(), file_);
    std::fflush(file_);
}

}  // namespace tarvo::sim
