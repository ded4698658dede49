#pragma once
// The master's log on stderr (-v): the same TX:/RX: lines and error texts the
// window's log shows, one per line, without colour.

#include "modbus/MasterSinks.h"

namespace tarvo::cli {

class StderrLogSink final : public ILogSink {
  public:
    void AppendLine(const std::string& text, Colour colour) override;
    int LineCount() const override { return 0; }  // a stream never fills up
    void ClearLines() override {}
    void FocusLog() override {}
    bool LogWindowVisible() const override { return false; }
};

}  // namespace tarvo::cli
