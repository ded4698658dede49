/*
 * Generates a reproducible Modbus RTU line from a seed and scores a monitor's record of it against
 * the truth kept for every frame. Generator::Make first has every module in kSlaves answer its
 * identity and channel-count reads without faults, then calls Cycle until the exchange count is
 * reached. Each Cycle makes one exchange through Exchange, which appends CRCs, draws faults and
 * tags each frame with its kind, exchange id and the silence before it. ScoreReplay matches the
 * monitor's heard frames, in order, to the line's whole frames and then checks that each request
 * and reply the monitor paired belong to one exchange.
 */
#include "ReplayLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "modbus/Modbus.h"
#include "paramdb/ParamDb.h"

namespace tarvo::test {
namespace {

// A slave on the line. Those with an identity are modules: Make reads their identity and channel
// count first, ModuleParam serves them from a catalogue, and their channel count sizes input
// reads. The others see only generic traffic.
struct Slave {
    uint8_t address;
    const char* identity;  // empty: not a module of this family
    uint8_t channels;
};

// Two modules of either catalogue, two others, the highest address.
const Slave kSlaves[] = {{1, "KVT742-8AI-136", 8},
                         {2, "KVT742-6AI-134", 6},
                         {3, "", 0},
                         {7, "KVT742-8AI-140", 8},
                         {247, "", 0}};

// Appends a 16-bit register value high byte first, so 0x2618 goes out as 26 18.
void Put16(std::vector<uint8_t>* f, uint16_t v) {
    f->push_back(static_cast<uint8_t>(v >> 8));
    f->push_back(static_cast<uint8_t>(v));
}

void PutFloat(std::vector<uint8_t>* f, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put16(f, static_cast<uint16_t>(bits >> 16));
    Put16(f, static_cast<uint16_t>(bits));
}

// A parameter of a module's catalogue: its first register and a value its
// row takes (the catalogue's default, in its decimal places).
struct CatalogueParam {
    uint16_t reg;
    float value;
};

// Lists the parameters of the catalogue CatalogueForVersion gives for a firmware, as a register
// and a scaled default. Null groups give an empty list.
std::vector<CatalogueParam> CatalogueParams(int32_t firmware) {
    std::vector<CatalogueParam> params;
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    // Group 0 is skipped, and so are groups flagged as parents.
    for (uint8_t g = 1; groups && g < count; ++g) {
        if ((groups[g].flags & 0x0F) == kGroupParent) continue;
        for (uint8_t r = 0; r < groups[g].rowCount; ++r) {
            const ParamDescriptor& row = groups[g].firstRow[r];
            // Rows whose address lies outside 1..kMaxParamAddress are left out.
            if (row.address <= 0 || row.address > kMaxParamAddress) continue;
            // Only real rows are scaled: with 2 decimal places in the high byte of decimalWord, a
            // default of 1250 becomes 12.5. Other kinds keep their default as it is.
            const int places =
                (row.attributes & 0xF00) == kKindReal ? (row.decimalWord >> 8) & 0xFF : 0;
            // Each parameter takes a register pair, so address 5 starts at register 10.
            params.push_back({static_cast<uint16_t>(2 * row.address),
                              static_cast<float>(row.defaultValue / std::pow(10.0, places))});
        }
    }
    return params;
}

// CRC-16 over the whole frame from seed 0xFFFF, appended low byte first, the order Modbus RTU
// sends it in.
void AddCrc(std::vector<uint8_t>* f) {
    const uint16_t crc = ModbusCrc16(0xFFFF, f->data(), f->size());
    f->push_back(static_cast<uint8_t>(crc));
    f->push_back(static_cast<uint8_t>(crc >> 8));
}

// Builds one ReplayLine from a seed. Every random draw comes from rng_, so the same seed gives the
// same line under the same standard library. Make moves line_ out, so each Generator makes one
// line.
class Generator {
  public:
    // The older catalogue serves modules whose identity holds "-134", and the newer one serves the
    // rest (see ModuleParam).
    explicit Generator(uint32_t seed)
        : rng_(seed), older_(CatalogueParams(134)), newer_(CatalogueParams(136)) {}

    // Each module costs five fault-free exchanges up front: four identity blocks and one channel
    // read. That is 15 for the three modules here, and they count toward `exchanges`. Every Cycle
    // adds exactly one more exchange, so the line ends with max(exchanges, 15) of them.
    ReplayLine Make(int exchanges) {
        // The other master connects each module first, as the tool does:
        // its identity, then its channel count.
        for (const Slave& s : kSlaves) {
            if (*s.identity == '\0') continue;
            for (int block = 0; block < 4; ++block) Identity(s, block);
            Chans(s);
        }
        while (line_.exchanges < exchanges) Cycle();
        return std::move(line_);
    }

  private:
    // Uniform in 0..n-1; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Micros(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // A random float in steps of 1/64 from -1562.5 to just under 1562.5, each exactly
    // representable. For example, Pick 100064 gives 1.0.
    float Value() { return static_cast<float>(Pick(200000) - 100000) / 64.0f; }

    // Frames are appended in line order; gap is the silence before the frame, in microseconds.
    void Add(std::vector<uint8_t> bytes, ReplayKind kind, int exchange, int gap) {
        line_.frames.push_back(ReplayFrame{std::move(bytes), kind, exchange, gap});
    }

    std::vector<uint8_t> Noise(int length) {
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(Pick(256));
        return bytes;
    }

    // A request and what follows it on the line; with `faults`, now and
    // then no answer, an exception, a glitch or a damaged reply.
    void Exchange(std::vector<uint8_t> request, std::vector<uint8_t> reply, bool faults = true) {
        // Exchange ids run 0, 1, 2… in call order. The request and its reply, whole or damaged,
        // share one id, while glitches carry -1.
        const int id = line_.exchanges++;
        // Slave and function are taken before the CRC is appended, and an exception reply reuses
        // them.
        const uint8_t address = request[0];
        const uint8_t function = request[1];
        AddCrc(&request);
        // 2 to 20 ms of silence come before each request.
        Add(request, ReplayKind::Request, id, Micros(2000, 20000));
        // answered_ tells Cycle whether a reply follows, which decides whether a late reply may be
        // added after this exchange.
        answered_ = false;
        if (address == 0) return;            // a broadcast is not answered
        if (faults && Chance(0.03)) return;  // nobody answers
        answered_ = true;
        // A 4% exception replaces the normal reply. It carries the function with its high bit set
        // (103 becomes 0xE7) and code 0x0B one time in five, otherwise a code from 1 to 4.
        if (faults && Chance(0.04))
            reply = {address, static_cast<uint8_t>(function | 0x80),
                     static_cast<uint8_t>(Chance(0.2) ? 0x0B : 1 + Pick(4))};
        AddCrc(&reply);
        // The slave's driver switching on: a byte of nothing in between.
        if (faults && Chance(0.02))
            Add({Chance(0.5) ? uint8_t(0x00) : uint8_t(0xFF)}, ReplayKind::Noise, -1,
                Micros(200, 2000));
        const int gap = Micros(1000, 15000);
        if (faults && Chance(0.01)) {
            // One byte from index 2 on (byte count, data or CRC) is XORed with 1..255, so it
            // always changes while slave and function stay as sent. A 9-byte reply has indices 2
            // to 8 to choose from.
            reply[2 + Pick(static_cast<int>(reply.size()) - 2)] ^=
                static_cast<uint8_t>(1 + Pick(255));
            Add(reply, ReplayKind::DamagedReply, id, gap);
        } else {
            Add(reply, ReplayKind::Reply, id, gap);
        }
    }

    // Holds address, function, start and count. It also serves as the header of writes and as the
    // exact echo a function 16 or 102 write gets back.
    std::vector<uint8_t> ReadRequest(uint8_t a, uint8_t f, uint16_t start, uint16_t count) {
        std::vector<uint8_t> q{a, f};
        Put16(&q, start);
        Put16(&q, count);
        return q;
    }

    // The byte count is 2*count, followed by count/2 floats and, for an odd count, one random
    // register. A count of 5 gives byte count 10, two floats and one plain word.
    std::vector<uint8_t> ReadReply(uint8_t a, uint8_t f, uint16_t count) {
        std::vector<uint8_t> r{a, f, static_cast<uint8_t>(2 * count)};
        for (int i = 0; i < count / 2; ++i) PutFloat(&r, Value());
        if (count % 2 != 0) Put16(&r, static_cast<uint16_t>(Pick(65536)));
        return r;
    }

    // Reads the identity text in 16-byte blocks of 8 registers, each block 8 registers after the
    // last (block 1 starts at 24328). The text sits zero-padded in 64 bytes, and strncpy leaves
    // the last byte zero, so blocks past the text's end read as zeros.
    void Identity(const Slave& s, int block) {
        const uint16_t start = static_cast<uint16_t>(24320 + 8 * block);
        std::vector<uint8_t> reply{s.address, 103, 16};
        char text[64] = {};
        std::strncpy(text, s.identity, sizeof text - 1);
        reply.insert(reply.end(), text + 16 * block, text + 16 * block + 16);
        Exchange(ReadRequest(s.address, 103, start, 8), reply, false);
    }

    // Reads one register pair holding the channel count as a float. Modules with "-134" in their
    // identity keep it at a different register from the rest.
    void Chans(const Slave& s) {
        const uint16_t reg =
            std::string(s.identity).find("-134") != std::string::npos ? 9752 : 16366;
        std::vector<uint8_t> reply{s.address, 103, 4};
        PutFloat(&reply, s.channels);
        Exchange(ReadRequest(s.address, 103, reg, 2), reply, false);
    }

    // The request carries byte count 2*count and count/2 floats, so callers pass even counts. The
    // reply echoes the request's first six bytes.
    void Write(uint8_t a, uint8_t f, uint16_t start, uint16_t count) {
        std::vector<uint8_t> q = ReadRequest(a, f, start, count);
        q.push_back(static_cast<uint8_t>(2 * count));
        for (int i = 0; i < count / 2; ++i) PutFloat(&q, Value());
        std::vector<uint8_t> r = ReadRequest(a, f, start, count);
        Exchange(q, r);
    }

    // A parameter of a module's own catalogue, read or written as the tool
    // does: one value in a register pair, a write after the access code.
    bool ModuleParam(const Slave& s, int kind) {
        // Only modules, and only kinds 30..64, take this path. Otherwise Cycle picks a generic
        // branch for the same kind.
        if (*s.identity == '\0' || (kind < 30 || kind >= 65)) return false;
        const auto& params =
            std::string(s.identity).find("-134") != std::string::npos ? older_ : newer_;
        // A uniform pick from the module's catalogue list, which must not be empty.
        const CatalogueParam& p =
            params[static_cast<size_t>(Pick(static_cast<int>(params.size())))];
        // Kinds 30..54 read the parameter with function 103, and kinds 55..64 write it with
        // function 102.
        if (kind < 55) {
            std::vector<uint8_t> reply{s.address, 103, 4};
            PutFloat(&reply, p.value);
            Exchange(ReadRequest(s.address, 103, p.reg, 2), reply);
            return true;
        }
        // Three writes in ten go to register 0 with the fixed value 4004 instead of the parameter.
        const bool key = Chance(0.3);
        std::vector<uint8_t> q = ReadRequest(s.address, 102, key ? 0 : p.reg, 2);
        q.push_back(4);
        PutFloat(&q, key ? 4004.0f : p.value);
        Exchange(q, ReadRequest(s.address, 102, key ? 0 : p.reg, 2));
        return true;
    }

    // Makes one exchange per call. A random slave of the five is chosen, then kind 0..99 picks the
    // traffic: 0-29 input read, 30-54 parameter read, 55-64 parameter write, 65-74 function 3,
    // 75-84 function 16, 85-96 function 6, and 97-99 broadcast. Modules take kinds 30-64 from
    // their catalogue.
    void Cycle() {
        const Slave& s = kSlaves[Pick(5)];
        const uint8_t a = s.address;
        const int kind = Pick(100);
        if (ModuleParam(s, kind)) {
        } else if (kind < 30) {
            // Reads the channel count plus two, as register pairs: 8 channels read 20 registers
            // (40 bytes, ten floats). Slaves without channels are read as if they had 6.
            const uint16_t count = static_cast<uint16_t>(2 * ((s.channels ? s.channels : 6) + 2));
            Exchange(ReadRequest(a, 4, 0, count), ReadReply(a, 4, count));
        } else if (kind < 55) {
            // A parameter or a run of them (输入1/IT at 1036, ...).
            const uint16_t start = static_cast<uint16_t>(2 * (500 + Pick(1500)));
            const uint16_t count = static_cast<uint16_t>(2 * (1 + Pick(4)));
            Exchange(ReadRequest(a, 103, start, count), ReadReply(a, 103, count));
        } else if (kind < 65) {
            // Even starts from 0 to 2398 and 2 to 6 registers.
            Write(a, 102, static_cast<uint16_t>(2 * Pick(1200)),
                  static_cast<uint16_t>(2 * (1 + Pick(3))));
        } else if (kind < 75) {
            // Any start below 4000 and 1 to 10 registers, so odd counts end the reply with a plain
            // register.
            const uint16_t count = static_cast<uint16_t>(1 + Pick(10));
            Exchange(ReadRequest(a, 3, static_cast<uint16_t>(Pick(4000)), count),
                     ReadReply(a, 3, count));
        } else if (kind < 85) {
            Write(a, 16, static_cast<uint16_t>(2 * Pick(2000)),
                  static_cast<uint16_t>(2 * (1 + Pick(4))));
        } else if (kind < 97) {
            // The reply is the request byte for byte, as a single write's echo is; the value can
            // be any 16-bit word.
            std::vector<uint8_t> q = ReadRequest(a, 6, static_cast<uint16_t>(Pick(1000)),
                                                 static_cast<uint16_t>(Pick(65536)));
            std::vector<uint8_t> echo = q;
            Exchange(q, echo);
        } else {
            // A broadcast write.
            if (Chance(0.5))
                Exchange(ReadRequest(0, 6, static_cast<uint16_t>(Pick(1000)), 7), {});
            else
                Write(0, 16, static_cast<uint16_t>(2 * Pick(100)), 2);
        }
        // Between exchanges: noise now and then, and a reply nobody asked
        // for (a late one). Not after a request left unanswered: a late
        // reply of its slave and function would be its reply as far as
        // anyone on the line can tell.
        if (Chance(0.03)) Add(Noise(1 + Pick(16)), ReplayKind::Noise, -1, Micros(1000, 10000));
        // A late reply from any of the five slaves, carrying one function 103 float. It is tagged
        // -1 but has kind Reply, so it counts among whole frames yet belongs to no exchange.
        if (answered_ && Chance(0.005)) {
            const Slave& late = kSlaves[Pick(5)];
            std::vector<uint8_t> r = ReadReply(late.address, 103, 2);
            AddCrc(&r);
            Add(r, ReplayKind::Reply, -1, Micros(1000, 10000));
        }
    }

    std::mt19937 rng_;
    // Parameter lists of catalogues 134 and 136, read once at construction.
    std::vector<CatalogueParam> older_, newer_;
    ReplayLine line_;
    bool answered_ = true;  // the last request got its reply
};

// Frames a monitor should recover: requests and whole replies, late replies included. Damaged
// replies and noise are not counted.
bool Whole(const ReplayFrame& f) {
    return f.kind == ReplayKind::Request || f.kind == ReplayKind::Reply;
}

}  // namespace

ReplayLine MakeReplayLine(const ReplayOptions& options) {
    return Generator(options.seed).Make(options.exchanges);
}

// Concatenates the frames' bytes; the gaps between frames are not represented.
std::vector<uint8_t> LineBytes(const ReplayLine& line) {
    std::vector<uint8_t> bytes;
    for (const ReplayFrame& f : line.frames)
        bytes.insert(bytes.end(), f.bytes.begin(), f.bytes.end());
    return bytes;
}

int WholeFrames(const ReplayLine& line) {
    return static_cast<int>(std::count_if(line.frames.begin(), line.frames.end(), Whole));
}

// Fills the score in four steps. It classifies the monitor's entries and gathers their frames,
// matches those frames to the line, counts the exchanges the line completes, and then judges the
// monitor's pairs.
ReplayScore ScoreReplay(const ReplayLine& line, const std::vector<HeardRecord>& heard) {
    ReplayScore score;
    score.frames = WholeFrames(line);
    // The line's whole frames matched in order to the frames heard.
    struct Found {
        // Points into `heard`, which must outlive `found`.
        const std::vector<uint8_t>* bytes;
        // The index of the heard entry, so a request and a reply of one entry can be recognised as
        // a pair.
        size_t entry;
        bool request;
    };
    std::vector<Found> found;
    for (size_t i = 0; i < heard.size(); ++i) {
        const HeardRecord& h = heard[i];
        const TransactionRecord& r = h.record;
        // Entries other than transactions add only to the noise count and contribute no frames.
        if (r.kind != RecordKind::Transaction) {
            if (r.heard == HeardAs::Noise) ++score.noise;
            continue;
        }
        if (r.heard == HeardAs::RequestOnly) ++score.unanswered;
        if (r.heard == HeardAs::ReplyOnly) ++score.unasked;
        // A request is pushed before its entry's reply. The pair check below relies on this: when
        // found[k] is a request and found[k+1] comes from the same entry, the monitor paired them.
        if (!h.request.empty()) found.push_back({&h.request, i, true});
        // A damaged reply is no frame.
        if (!h.reply.empty() && r.result != kResultCrc) found.push_back({&h.reply, i, false});
    }
    std::vector<int> truthOf(found.size(), -1);  // line frame of each found
    size_t at = 0;
    // A found frame is looked for only among the 64 line frames after the last match. A hit moves
    // the window past it and a miss leaves it in place, so one false frame does not throw off the
    // rest.
    constexpr size_t kWindow = 64;
    for (size_t k = 0; k < found.size(); ++k) {
        for (size_t j = at; j < line.frames.size() && j < at + kWindow; ++j) {
            // Compares bytes exactly, so a repeated identical frame matches its first occurrence
            // still inside the window.
            if (Whole(line.frames[j]) && line.frames[j].bytes == *found[k].bytes) {
                truthOf[k] = static_cast<int>(j);
                at = j + 1;
                break;
            }
        }
        if (truthOf[k] < 0)
            ++score.falseFrames;
        else
            ++score.recovered;
    }
    // The exchanges whose request and reply are both on the line whole.
    std::map<int, std::pair<int, int>> pairs;  // exchange: request frame, reply frame
    // Only frames with an exchange id count, and only kind Reply (exceptions included) fills the
    // reply slot. An exchange whose reply was lost or damaged keeps -1 there.
    for (size_t j = 0; j < line.frames.size(); ++j) {
        const ReplayFrame& f = line.frames[j];
        if (f.exchange < 0) continue;
        auto& p = pairs.try_emplace(f.exchange, -1, -1).first->second;
        if (f.kind == ReplayKind::Request) p.first = static_cast<int>(j);
        if (f.kind == ReplayKind::Reply) p.second = static_cast<int>(j);
    }
    for (const auto& [id, p] : pairs)
        if (p.first >= 0 && p.second >= 0) ++score.pairs;
    for (size_t k = 0; k + 1 < found.size(); ++k) {
        if (!found[k].request || found[k + 1].entry != found[k].entry) continue;
        const int q = truthOf[k], a = truthOf[k + 1];
        // A pair with an unmatched frame, with frames of two exchanges, or with a late reply
        // (exchange -1) counts as wrong.
        if (q < 0 || a < 0 || line.frames[q].exchange != line.frames[a].exchange ||
            line.frames[q].exchange < 0) {
            ++score.wrong;
            continue;
        }
        // Counted only when the pair is exactly that exchange's request frame and reply frame.
        const auto& p = pairs[line.frames[q].exchange];
        if (p.first == q && p.second == a) ++score.pairsMatched;
    }
    // A request whose damaged reply is paired with it must have had one.
    for (size_t k = 0; k < found.size(); ++k) {
        // For each matched request whose entry the monitor marked as a CRC error, the line must
        // hold a damaged reply of the same exchange after it. A CRC error pinned on a request
        // whose reply never came, or came whole, counts as wrong.
        const HeardRecord& h = heard[found[k].entry];
        if (!found[k].request || h.record.result != kResultCrc || truthOf[k] < 0) continue;
        const int q = truthOf[k];
        const bool damaged =
            q + 1 < static_cast<int>(line.frames.size()) &&
            std::any_of(line.frames.begin() + q + 1, line.frames.end(), [&](const ReplayFrame& f) {
                return f.exchange == line.frames[q].exchange && f.kind == ReplayKind::DamagedReply;
            });
        if (!damaged) ++score.wrong;
    }
    return score;
}

}  // namespace tarvo::test
