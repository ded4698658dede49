// An exception escaping an event handler is shown and the program goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GuiTestSupport.h"
#include "ui/toolkit/GuardedApplication.h"

namespace tarvo {
namespace {

class Thrower : public QObject {
  public:
    bool throwObject = true;
    bool event(QEvent*) override {
        if (throwObject) throw std::runtime_error("端口已被占用");
        throw 42;
    }
};

TEST(GuardedApplication, AnEscapingExceptionIsShownAndTheLoopGoesOn) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "guarded";
    char* argv[] = {name, nullptr};
    GuardedApplication app(argc, argv);
    test::RecordingMessages messages;
    app.SetMessages(&messages);

    Thrower thrower;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    thrower.throwObject = false;  // not an exception object: an empty message
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_EQ(messages.calls,
              (std::vector<test::Message>{{test::Message::Error, QStringLiteral("端口已被占用")},
                                          {test::Message::Error, QString()}}));
}

}  // namespace
}  // namespace tarvo
