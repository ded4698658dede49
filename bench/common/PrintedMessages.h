#pragma once
// The window's message boxes for a benchmark: each said on stderr, none
// waiting for a click.
#include <QString>
#include <cstdio>

#include "ui/toolkit/IMessages.h"

namespace tarvo::bench {

class PrintedMessages : public IMessages {
  public:
    void Error(QWidget*, const QString& text) override { Print("error", text); }
    void Warning(QWidget*, const QString& text) override { Print("warning", text); }
    void Information(QWidget*, const QString& text) override { Print("info", text); }

  private:
    static void Print(const char* kind, const QString& text) {
        std::fprintf(stderr, "[%s] %s\n", kind, text.toUtf8().constData());
    }
};

}  // namespace tarvo::bench
