#pragma once
// What both fronts say of a line monitor's search for the line's settings
// and of a line it can no longer hear.

#include <QString>

#include "module/BusLine.h"

namespace tarvo {

// "总线设置：19200 8E1（找了3.2秒，试了5种设置）".
QString LineFoundText(const LineFormat& format, double seconds, int tried);
// Nothing heard at any rate and parity: a silent line, or bytes that never
// made a frame.
QString LineNotFoundText(long bytesHeard, double seconds, int tried);
// "正在试 19200 8E1（已收到120字节）": the rate and parity being tried.
QString LineTryingText(const LineFormat& format, long bytesHeard);
// The port of `line` went away while it was listened to (a converter
// pulled out; a gateway that ended the connection).
QString ListenLostText(const BusLine& line);

}  // namespace tarvo
