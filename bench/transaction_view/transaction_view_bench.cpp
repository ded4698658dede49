// The transaction view holding 100,000 entries while a polling thread writes
// one every 100 ms into the record, as the window runs when polling: each
// frame takes what is new and runs the window's pending events, its layout
// and painting among them (the paints are counted, so a frame that painted
// nothing would show). Then frames while scrolling through the rows, and
// a change of each filter over the 100,000. Prints mean, p95 and maximum;
// the goal is a frame under 16 ms. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include <time.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "modbus/Modbus.h"
#include "modbus/TransactionRing.h"
#include "paramdb/ParamDb.h"
#include "ui/commlog/TransactionModel.h"
#include "ui/commlog/TransactionView.h"

namespace {

using tarvo::TransactionRecord;

constexpr size_t kRows = 100000;
constexpr int kPollMs = 100;
constexpr int32_t kFirmware = 136;

// The n-th entry of a session: mostly polls of ten values, parameter reads
// and writes between them, now and then a time-out.
TransactionRecord Entry(uint64_t n) {
    TransactionRecord r;
    r.slave = 1;
    r.monoMicros = static_cast<int64_t>(n) * 100000;
    r.wallMicros = 1772874302000000 + r.monoMicros;
    const bool poll = n % 4 != 0;
    r.background = poll;
    r.function = poll ? 4 : (n % 8 == 0 ? 102 : 103);
    r.start = poll ? 0 : static_cast<uint16_t>(1036 + 2 * (n % 200));
    r.count = poll ? 20 : 2;
    r.valueCount = poll ? 4 : 1;
    for (int i = 0; i < r.valueCount; ++i) r.values[i] = 20.0f + i + n % 10;
    r.responseMicros = 11000 + static_cast<int32_t>(n % 3000);
    if (n % 97 == 5) {
        r.result = tarvo::kResultTimeout;
        r.responseMicros = tarvo::kNoTime;
        r.retries = 2;
        r.valueCount = 0;
    }
    return r;
}

void Write(tarvo::TransactionRing& ring, uint64_t n) {
    const uint8_t request[8] = {1, 4, 0, 0, 0, 20, 0x70, 0x04};
    uint8_t reply[45] = {1, 4, 40};
    const TransactionRecord r = Entry(n);
    ring.Write(r, request, sizeof request, reply, r.result == 0 ? sizeof reply : 0);
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall-clock times of frames, and the window thread's CPU time in them (the
// machine may be shared: the CPU time is what the view itself spent).
struct Times {
    std::vector<double> ms;
    double cpuMs = 0;
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double t : ms) sum += t;
        std::printf("%-34s mean %5.2f ms  p95 %5.2f ms  max %5.2f ms  CPU mean %5.2f ms  (%zu)\n",
                    what, sum / ms.size(), ms[ms.size() * 95 / 100], ms.back(), cpuMs / ms.size(),
                    ms.size());
    }
    void Add(const std::function<void()>& work);
};

// Counts the table's paints.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

double Timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void Times::Add(const std::function<void()>& work) {
    const double cpu = ThreadCpuMs();
    ms.push_back(Timed(work));
    cpuMs += ThreadCpuMs() - cpu;
}

// Frames while following the newest row, one per poll period.
Times Following(tarvo::TransactionView& view, int frames) {
    Times following;
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        following.Add([&] {
            view.TakeNew();
            QCoreApplication::processEvents();
        });
    }
    return following;
}

// Frames of a user scrolling to random rows while polling goes on.
Times Scrolling(tarvo::TransactionView& view) {
    Times scrolling;
    std::mt19937 random(7);
    QScrollBar* bar = view.Table->verticalScrollBar();
    for (int i = 0; i < 200; ++i) {
        const int to = std::uniform_int_distribution<int>(0, bar->maximum())(random);
        scrolling.Add([&] {
            view.TakeNew();
            bar->setValue(to);
            QCoreApplication::processEvents();
        });
    }
    return scrolling;
}

void Filters(tarvo::TransactionView& view) {
    const auto filter = [&](const char* what, const std::function<void()>& change) {
        const double ms = Timed([&] {
            change();
            QCoreApplication::processEvents();
        });
        std::printf("%-44s %8.1f ms  -> %d rows\n", what, ms, view.Model()->rowCount());
    };
    filter("filter: errors only", [&] { view.ErrorsOnlyChk->setChecked(true); });
    filter("filter: all again", [&] { view.ErrorsOnlyChk->setChecked(false); });
    filter("filter: polling hidden", [&] { view.PollingChk->setChecked(false); });
    filter("filter: text 输入1/IT", [&] { view.NameFilterEdit->setText("输入1/IT"); });
    filter("filter: text cleared", [&] { view.NameFilterEdit->clear(); });
}

// Rows named as with a module of the newer catalogue connected.
void DecodeAsModule(tarvo::TransactionView& view) {
    const uint8_t decimals[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    view.SetDecoder(std::make_shared<const tarvo::TransactionDecoder>(
        kFirmware, 8, decimals, tarvo::TransactionDecoder::IndexDecimals()));
    view.resize(760, 700);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    tarvo::ParamBuildIndex(kFirmware);
    tarvo::TransactionRing ring(kRows);
    uint64_t written = 0;
    while (written < kRows) Write(ring, ++written);

    tarvo::TransactionView view(ring, tarvo::WindowServices{});
    DecodeAsModule(view);
    view.show();
    view.PollingChk->setChecked(true);
    PaintCounter counter;
    view.Table->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    const double loadMs = Timed([&] {
        while (view.Model()->Held() < kRows) view.TakeNew();
        QCoreApplication::processEvents();
    });
    std::printf("%d rows taken and painted in %.1f ms\n", view.Model()->rowCount(), loadMs);

    // The polling thread's entries, one per 100 ms.
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> next{written};
    std::thread polling([&] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            Write(ring, ++next);
        }
    });
    const int frames = seconds * 1000 / kPollMs;
    Times following = Following(view, frames);
    const int followingPaints = counter.paints;
    Times scrolling = Scrolling(view);
    stop = true;
    polling.join();

    std::printf("%d rows held while polling every %d ms\n", view.Model()->rowCount(), kPollMs);
    following.Print("frame following the newest row");
    std::printf("  (%d paints of the table in %d frames)\n", followingPaints, frames);
    scrolling.Print("frame scrolled to a random row");
    std::printf("  (%d paints of the table in all)\n", counter.paints);
    Filters(view);
    return 0;
}
