#pragma once
// An independent Modbus RTU slave (libmodbus) serving functions 3, 4 and 16
// on the master side of a pty, so our frames meet someone else's CRC,
// framing and byte order.

#include <modbus/modbus.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace tarvo::test {

class LibmodbusResponder {
  public:
    LibmodbusResponder(int fd, int slave, int registers = 200)
        : fd_(fd),
          ctx_(modbus_new_rtu("/dev/null", 115200, 'N', 8, 1)),
          map_(modbus_mapping_new(0, 0, registers, registers)) {
        // libmodbus would open the device itself; it gets the pty's far end
        // instead and never configures or closes it.
        modbus_set_slave(ctx_, slave);
        modbus_set_socket(ctx_, fd);
        thread_ = std::thread([this] { Run(); });
    }
    ~LibmodbusResponder() {
        stop_ = true;
        thread_.join();
        modbus_mapping_free(map_);
        modbus_free(ctx_);
    }
    LibmodbusResponder(const LibmodbusResponder&) = delete;
    LibmodbusResponder& operator=(const LibmodbusResponder&) = delete;

    template <typename F>
    void WithMapping(F f) {
        std::lock_guard<std::mutex> g(mutex_);
        f(*map_);
    }
    int Served() const { return served_; }

  private:
    void Run() {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (p.revents & (POLLHUP | POLLERR)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const int n = modbus_receive(ctx_, query);
            if (n <= 0) continue;  // another slave's request, or a broken frame
            std::lock_guard<std::mutex> g(mutex_);
            modbus_reply(ctx_, query, n, map_);
            ++served_;
        }
    }

    int fd_;
    modbus_t* ctx_;
    modbus_mapping_t* map_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace tarvo::test
