// The window's message when reading the module's configuration fails.

#include <gtest/gtest.h>

#include "config/ConfigReadText.h"
#include "modbus/Modbus.h"

namespace tarvo::test {
namespace {

TEST(ConfigReadText, AskForTheCodeWhenNothingIsReadableElseSayWhatFailed) {
    ReadFailure failure;
    failure.kind = ReadFailureKind::NothingToRead;
    EXPECT_EQ(ConfigReadFailureText(failure),
              QStringLiteral("当前权限下没有可读取的参数，请先输入密码"));
    failure.kind = ReadFailureKind::Line;
    failure.lineResult = kResultTimeout;
    EXPECT_EQ(ConfigReadFailureText(failure), QStringLiteral("通讯失败：仪表应答超时"));
}

}  // namespace
}  // namespace tarvo::test
