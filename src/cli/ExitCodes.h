#pragma once
// The exit codes scripts rely on; also listed in the help text and the man page.

namespace tarvo::cli {

constexpr int kExitDone = 0;
constexpr int kExitModule = 1;  // the module, the line or a file failed
constexpr int kExitUsage = 2;   // bad command line; the port was not touched
// diff found differences. With several modules a module skipped or not
// read makes it kExitModule instead: the check did not cover the line.
constexpr int kExitDifferences = 3;
// SIGINT, SIGTERM or SIGHUP, or standard output closed (nobody reads the
// results any more); the record's files are kept.
constexpr int kExitCancelled = 4;
// restore: the question was answered no, nothing was written. Not done (a
// script must not go on as if the module were restored), not a module or
// line error either.
constexpr int kExitDeclined = 5;
// restore: everything sent was written and confirmed, but values the file
// holds were left unapplied (out of range, above the access level, a row the
// module lacks). The skips by design (read-only and hidden rows, the backup
// page's commands, calibration data not asked for) do not count. A script
// must not take the module for restored: `diff` would find the differences.
// With several modules only when every module was confirmed: a module left
// incomplete, skipped or not read makes it kExitModule.
constexpr int kExitPartial = 6;

}  // namespace tarvo::cli
