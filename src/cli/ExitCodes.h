#pragma once
// The exit codes scripts rely on; also listed in the help text and the man page.

namespace tarvo::cli {

constexpr int kExitDone = 0;
constexpr int kExitModule = 1;       // the module, the line or a file failed
constexpr int kExitUsage = 2;        // bad command line; the port was not touched
constexpr int kExitDifferences = 3;  // diff found differences
constexpr int kExitCancelled = 4;    // SIGINT or SIGTERM
// restore: the question was answered no, nothing was written. Not done (a
// script must not go on as if the module were restored), not a module or
// line error either.
constexpr int kExitDeclined = 5;

}  // namespace tarvo::cli
