#pragma once
// The request record: one JSON object per line for every request the module
// took, flushed at once so a test can read it while the module runs.
//   {"t":1.234,"addr":1,"fn":102,"start":0,"count":2,"value":8408}
// "t" is seconds since the module started; "value" (the first written
// value) and "values" (all of them, when more than one) appear for writes.
// On a line of several modules every request heard is recorded, whoever it
// was for, with the line settings it was sent at and the numbers of the
// modules that took it (none, one, or all that share its address):
//   {"t":1.234,"addr":5,"fn":4,"start":0,"count":20,"line":"19200,8E1","modules":[3]}

#include <cstdio>
#include <string>
#include <vector>

#include "SlaveFrame.h"
#include "serial/SerialPort.h"

namespace tarvo::sim {

class RequestRecorder {
  public:
    RequestRecorder() = default;
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // Creates (truncates) the file. False with the reason in `error`.
    bool Open(const std::string& path, std::string* error);
    void Record(const SlaveRequest& request, double seconds);
    void Record(const SlaveRequest& request, double seconds, const SerialSettings& sent,
                const std::vector<int>& modules);

    // The JSON line for a request, without the line break.
    static std::string Line(const SlaveRequest& request, double seconds);
    static std::string Line(const SlaveRequest& request, double seconds, const SerialSettings& sent,
                            const std::vector<int>& modules);

  private:
    void Write(const std::string& line);

    FILE* file_ = nullptr;
};

}  // namespace tarvo::sim
