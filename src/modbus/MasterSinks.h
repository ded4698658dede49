#pragma once
// What the master needs of the windows: a status panel, a log view, and a way
// to tell a background caller (the polling thread) from a window.

#include <cstdint>
#include <string>

namespace tarvo {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    // The platform's push-button face colour (the panel's normal background).
    bool buttonFace = false;

    static constexpr Colour ButtonFace() { return Colour{0, 0, 0, true}; }
    static constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) { return Colour{r, g, b, false}; }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kYellow = Colour::Rgb(255, 255, 0);
inline constexpr Colour kRed = Colour::Rgb(255, 0, 0);
inline constexpr Colour kBlue = Colour::Rgb(0, 0, 255);
inline constexpr Colour kFuchsia = Colour::Rgb(255, 0, 255);

// The object on whose behalf a transaction runs. Background callers are
// neither shown on the status panel nor logged, which keeps every control
// update on the GUI thread.
// How long a request of one caller waits and how often it goes: 0 is the
// master's own setting. A sweep of a line's addresses and the probes of a
// silent module wait only as long as a reply's first byte can take, once,
// without touching what the other callers of the master get.
struct RequestLimits {
    int32_t timeoutMs = 0;    // the whole reply
    int32_t firstByteMs = 0;  // the reply's first byte, counted from the request's end
    int32_t tries = 0;        // sends of one request, the first included
};

class ICaller {
  public:
    virtual ~ICaller() = default;
    virtual bool IsBackground() const { return false; }
    // Read when a transaction begins.
    virtual RequestLimits Limits() const { return {}; }
};

class IStatusPanel {
  public:
    virtual ~IStatusPanel() = default;
    // Caption is UTF-8.
    virtual void ShowStatus(const std::string& caption, Colour colour) = 0;
};

class ILogSink {
  public:
    virtual ~ILogSink() = default;
    // Appends one line (UTF-8) in the given text colour.
    virtual void AppendLine(const std::string& text, Colour colour) = 0;
    virtual int LineCount() const = 0;
    virtual void ClearLines() = 0;
    virtual void FocusLog() = 0;
    // Whether the window holding the log is visible.
    virtual bool LogWindowVisible() const = 0;
};

}  // namespace tarvo
