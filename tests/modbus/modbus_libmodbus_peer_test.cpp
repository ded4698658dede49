// Our master over a pty against libmodbus as the slave: function 4 through
// ReadInputValues, 3 and 16 built and parsed by the engine directly, floats
// in both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "HexBytes.h"
#include "LibmodbusPeer.h"
#include "PtyPair.h"
#include "Recorders.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"

namespace tarvo::test {
namespace {

// The same number goes to PortLinkScope with the pty's slave path and to OpenPort in SetUp.
constexpr int kPortNumber = 200;

// A float in two registers, high word first: the module's convention in
// plain Modbus register terms. (libmodbus 3.1.6's modbus_set_float_abcd puts
// the bytes of each register the other way round, so it is not used.)
void SetFloat(uint16_t* regs, float value) {
    uint32_t bits;
    // memcpy copies the float's bit pattern. For example, 8.0f is 0x41000000, which gives register
    // 0x4100 and then register 0x0000: the "41 00 00 00" in the logged reply.
    std::memcpy(&bits, &value, sizeof bits);
    regs[0] = static_cast<uint16_t>(bits >> 16);
    regs[1] = static_cast<uint16_t>(bits);
}
float GetFloat(const uint16_t* regs) {
    // This is the inverse of SetFloat: regs[0] supplies the high 16 bits.
    const uint32_t bits = static_cast<uint32_t>(regs[0]) << 16 | regs[1];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class LibmodbusPeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pty has to exist before the master can open it. The responder is created only after
        // the open succeeded; it serves the pty's master side as slave 1.
        ASSERT_TRUE(pty.Ok());
        ASSERT_EQ(master.OpenPort(kPortNumber, 115200, 1, 8, 0, 0), 1) << master.LastPortError();
        master.SetTimeout(500);
        master.SetRetryCount(2);
        peer = std::make_unique<LibmodbusResponder>(pty.MasterFd(), 1);
    }
    void TearDown() override { peer.reset(); }

    // One locked exchange with the engine's own frames; data for a write is
    // given in host order.
    int32_t Exchange(int32_t function, uint16_t start, uint16_t count,
                     std::initializer_list<float> data = {}) {
        // Returns -1 if the lock is not taken and -2 if no request could be built. Otherwise it
        // returns ReceiveReply's result, and the lock is released in every case once it was taken.
        if (!master.AcquireMaster()) return -1;
        master.PrepareExchange(1, &window);
        if (data.size() > 0)
            std::memcpy(master.TxFrameData() + 7, data.begin(), data.size() * sizeof(float));
        int32_t r = master.BuildRequest(function, start, count) > 0 ? master.ReceiveReply() : -2;
        master.ReleaseMaster();
        return r;
    }
    float ReplyFloat(int index) const {
        float v;
        // Each float takes four bytes of reply data, so index 2 reads bytes 8 to 11.
        std::memcpy(&v, master.ReplyData() + 4 * index, sizeof v);
        return v;
    }

    PtyPair pty;
    PortLinkScope link{kPortNumber, pty.SlavePath()};
    PosixSerialPort port;
    PanelRecorder panel;
    LogRecorder log;
    TModbusMaster master{&port, &panel, 256, 256, 5000, &log};
    WindowCaller window;
    std::unique_ptr<LibmodbusResponder> peer;
};

TEST_F(LibmodbusPeerTest, ReadsInputFloatsWithFunctionFour) {
    peer->WithMapping([](modbus_mapping_t& m) {
        SetFloat(&m.tab_input_registers[10], 8.0f);
        SetFloat(&m.tab_input_registers[12], -123.25f);
    });
    float values[2] = {};
    int32_t r = -1;
    // Two floats starting at register 10 go out as start 0x000A with quantity 4. The call returns
    // the buffer it was given on success.
    ASSERT_EQ(master.ReadInputValues(&window, 1, &r, 2, 10, values), values) << r;
    EXPECT_EQ(values[0], 8.0f);
    EXPECT_EQ(values[1], -123.25f);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "TX:" + LogHex(WithCrc("01 04 00 0A 00 04")));
    // After byte count 08 come 41 00 00 00, which is 8.0, and C2 F6 80 00, which is -123.25.
    EXPECT_EQ(log.lines[1].text, "RX:" + LogHex(WithCrc("01 04 08 41 00 00 00 C2 F6 80 00")));
}

TEST_F(LibmodbusPeerTest, FloatsWrittenWithSixteenReadBackWithThree) {
    // Four registers from 20 carry the two floats.
    ASSERT_EQ(Exchange(16, 20, 4, {17.0f, -0.0035f}), 0);
    float stored[2];
    peer->WithMapping([&](modbus_mapping_t& m) {
        stored[0] = GetFloat(&m.tab_registers[20]);
        stored[1] = GetFloat(&m.tab_registers[22]);
        SetFloat(&m.tab_registers[30], 42.5f);
    });
    EXPECT_EQ(stored[0], 17.0f);
    EXPECT_EQ(stored[1], -0.0035f);

    // Registers 24 and 25 were never written, so the third float reads back as 0.0f.
    ASSERT_EQ(Exchange(3, 20, 6), 0);
    EXPECT_EQ(master.ReplyByteCount(), 12);
    EXPECT_EQ(ReplyFloat(0), 17.0f);
    EXPECT_EQ(ReplyFloat(1), -0.0035f);
    EXPECT_EQ(ReplyFloat(2), 0.0f);
    ASSERT_EQ(Exchange(3, 30, 2), 0);
    EXPECT_EQ(ReplyFloat(0), 42.5f);
}

TEST_F(LibmodbusPeerTest, PeerExceptionReachesTheCaller) {
    float values[1];
    int32_t r = -1;
    // libmodbus answers register 400 with an illegal-data-address exception, which arrives both in
    // r and as the log's last line.
    EXPECT_EQ(master.ReadInputValues(&window, 1, &r, 1, 400, values), nullptr);
    EXPECT_EQ(r, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
    EXPECT_EQ(log.lines.back().text, "寄存器地址错误");
}

TEST_F(LibmodbusPeerTest, PeerIgnoresRequestsForAnotherSlave) {
    // Slave 7 is not the responder's address 1, so nothing answers. The short time-out without
    // retries keeps the test quick, and Served stays 0.
    master.SetTimeout(100);
    master.SetRetryCount(0);
    float values[1];
    int32_t r = -1;
    EXPECT_EQ(master.ReadInputValues(&window, 7, &r, 1, 0, values), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    EXPECT_EQ(peer->Served(), 0);
}

}  // namespace
}  // namespace tarvo::test
