#pragma once
// Why reading from the module stopped short, as data the fronts word. A
// cancel is no failure: the operations return their own cancel result.

#include <cstdint>
#include <string>

namespace tarvo {

enum class ReadFailureKind {
    None,
    Line,           // a transaction failed: `lineResult`
    NothingToRead,  // the access level admits no parameter
    NotANumber,     // a parameter holds a value no file can carry
};

struct ReadFailure {
    ReadFailureKind kind = ReadFailureKind::None;
    // Line: the master's result code of the failed transaction (a failure
    // without one, the lock not obtained, counts as a time-out, 16).
    int32_t lineResult = 0;
    // NotANumber: the parameter's name and address and the value it held.
    std::string paramName;
    int32_t address = 0;
    float value = 0.0f;
};

}  // namespace tarvo
