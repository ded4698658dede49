// What the window and the command line say when connecting to a module did
// not succeed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "texts/ConnectTexts.h"

namespace tarvo::test {
namespace {

// Copies only the characters of `identity`, without a terminator, to the start of the identity
// array.
ModuleInfo Module(const char* identity, uint8_t channels) {
    ModuleInfo info;
    std::copy(identity, identity + std::strlen(identity), info.identity.begin());
    info.channelCount = channels;
    return info;
}

TEST(ConnectResultText, TheWindowsAdviceAndTheCommandLinesPlaceOfTheFailure) {
    // Nine channels lies outside the supported 1 to 8, so the bad-count sentence shows the 9; the
    // identity text appears only in the wrong-model sentence with a place.
    const ModuleInfo info = Module("QX200-12", 9);
    const ConnectFailurePlace place{"超时", "COM7", 3};
    struct Case {
        int32_t result;
        const ConnectFailurePlace* place;
        std::string text;
    } cases[] = {
        {kConnectOk, nullptr, ""},
        {kConnectCancelled, nullptr, ""},
        {kConnectCancelled, &place, ""},
        {kConnectReadError, nullptr,
         "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确"},
        {kConnectReadError, &place, "读取仪表参数时发生错误：超时（COM7，地址3）"},
        {kConnectWrongModel, nullptr, "仪表型号与本软件不匹配"},
        {kConnectWrongModel, &place, "仪表型号与本软件不匹配（识别文本“QX200-12”）"},
        {kConnectBadChannelCount, nullptr, "仪表报告的通道数量（9）无效，本软件支持1至8个通道！"},
        {kConnectBadChannelCount, &place, "仪表报告的通道数量（9）无效，本软件支持1至8个通道！"},
    };
    // With a place the read-error sentence swaps the window's advice for the reason, port and
    // address; ok and cancelled stay silent either way, and the bad channel count reads the same
    // with or without a place. The result and the place flag name a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(ConnectResultText(c.result, info, c.place), c.text)
            << c.result << (c.place ? " with place" : "");
}

}  // namespace
}  // namespace tarvo::test
