#pragma once
// The request record: one JSON object per line for every request the module
// took, flushed at once so a test can read it while the module runs.
//   {"t":1.234,"addr":1,"fn":102,"start":0,"count":2,"value":8408}
// "t" is seconds since the module started; "value" (the first written
// value) and "values" (all of them, when more than one) appear for writes.

#include <cstdio>
#include <string>

#include "SlaveFrame.h"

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

    // The JSON line for a request, without the line break.
    static std::string Line(const SlaveRequest& request, double seconds);

  private:
    FILE* file_ = nullptr;
};

}  // namespace tarvo::sim
