/*
 * Each status caption and log line is kept with its colour in plain vectors, in the order the
 * master sent them, so a test can read back exactly what was shown. Captions and Texts return the
 * same entries without their colours. The log recorder also counts focus and clear calls, and
 * reports as its window's visibility whatever the test puts in visible. Nothing is locked, so only
 * one thread may drive these at a time.
 */
#pragma once
// Stand-ins for the status panel, the log window and the callers.

#include <string>
#include <vector>

#include "modbus/MasterSinks.h"

namespace tarvo::test {

struct PanelRecorder : IStatusPanel {
    struct Shown {
        std::string caption;
        Colour colour;
    };
    std::vector<Shown> shown;
    void ShowStatus(const std::string& caption, Colour colour) override {
        shown.push_back({caption, colour});
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.caption);
        return out;
    }
};

struct LogRecorder : ILogSink {
    struct Line {
        std::string text;
        Colour colour;
    };
    std::vector<Line> lines;
    bool visible = false;
    int focusCalls = 0;
    int clearCalls = 0;
    void AppendLine(const std::string& text, Colour colour) override {
        lines.push_back({text, colour});
    }
    int LineCount() const override { return static_cast<int>(lines.size()); }
    // Emptying lines brings LineCount back to zero, while clearCalls still records that a clear
    // happened.
    void ClearLines() override {
        lines.clear();
        ++clearCalls;
    }
    void FocusLog() override { ++focusCalls; }
    bool LogWindowVisible() const override { return visible; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
};

struct WindowCaller : ICaller {};
// This is the only difference between the two callers; WindowCaller keeps whatever IsBackground
// ICaller gives by default.
struct ThreadCaller : ICaller {
    bool IsBackground() const override { return true; }
};

}  // namespace tarvo::test
