// The English table of the catalogues: every Chinese group name, row name
// and option text of both catalogues (firmware below 135 and from 135 on)
// with the English a technician expects, short enough for the grids. Rows
// keep their short code after "--" so that they are found by it in either
// language. Texts without Chinese (codes, units, rates) are not listed:
// they read the same in both.

#include <cstring>
#include <iterator>

#include "CatalogueLanguage.h"
#include "ParamTypes.h"

namespace tarvo {
namespace {

struct Pair {
    const char* chinese;
    const char* english;
};

// clang-format off
constexpr Pair kEnglish[] = {
    // Group names.
    {"输入1", "Input 1"}, {"输入2", "Input 2"}, {"输入3", "Input 3"}, {"输入4", "Input 4"},
    {"输入5", "Input 5"}, {"输入6", "Input 6"}, {"输入7", "Input 7"}, {"输入8", "Input 8"},
    {"标定1", "Cal 1"}, {"标定2", "Cal 2"}, {"标定3", "Cal 3"}, {"标定4", "Cal 4"},
    {"标定5", "Cal 5"}, {"标定6", "Cal 6"}, {"标定7", "Cal 7"}, {"标定8", "Cal 8"},
    {"公共参数", "Common"},
    {"通讯", "Communication"},
    {"通讯特性", "Comm features"},
    {"备份", "Backup"},
    // An input channel's rows.
    {"零点修正--IA", "Zero offset--IA"},
    {"满度修正系数--FI", "Span correction factor--FI"},
    {"输入信号类型--IT", "Input signal type--IT"},
    {"小数点显示位数--ID", "Decimal places--ID"},
    {"mV,V,mA输入通道输入上限--FR", "mV/V/mA input upper limit--FR"},
    {"mV,V,mA输入通道输入下限--VR", "mV/V/mA input lower limit--VR"},
    {"启用开方功能--SQ", "Square root--SQ"},
    {"小信号切除系数--CU", "Low-signal cutoff--CU"},
    {"数字滤波常数--LB", "Digital filter constant--LB"},
    {"突变阈值--TH", "Step change threshold--TH"},
    {"突变时间(秒)--THD", "Step change time (s)--THD"},
    // A channel's calibration points.
    {"标定0.1mA--mAL", "Calibrate 0.1mA--mAL"},
    {"标定20mA--mAH", "Calibrate 20mA--mAH"},
    {"标定0V--VL", "Calibrate 0V--VL"},
    {"标定5V--VH", "Calibrate 5V--VH"},
    {"标定10Ω--RL", "Calibrate 10Ω--RL"},
    {"标定350Ω--RH", "Calibrate 350Ω--RH"},
    {"标定0mV--mVL", "Calibrate 0mV--mVL"},
    {"标定100mV--mVH", "Calibrate 100mV--mVH"},
    {"标定0mV--TCSL", "Calibrate 0mV--TCSL"},
    {"标定20mV--TCSH", "Calibrate 20mV--TCSH"},
    // Common settings.
    {"启用通道数--CH", "Channels in use--CH"},
    {"旧版本软件冷端补偿方式--LD", "CJ compensation (old firmware)--LD"},
    {"冷端修正系数--LI", "CJ correction factor--LI"},
    {"冷端补偿方式--CJM", "CJ compensation mode--CJM"},
    {"冷端补偿指定温度值--CJN", "CJ fixed temperature--CJN"},
    {"冷端补偿替代测量通道--CJCN", "CJ substitute channel--CJCN"},
    {"测量周期及电源频率", "Measuring cycle / mains frequency"},
    // Communication.
    {"通讯地址--ADD", "Slave address--ADD"},
    {"通讯波特率--BAVD", "Baud rate--BAVD"},
    {"校验位--OES", "Parity--OES"},
    {"停止位--STOP", "Stop bits--STOP"},
    {"通讯协议--PRO", "Protocol--PRO"},
    {"发送延迟--DLY", "Send delay--DLY"},
    // Backup and commands.
    {"保存用户备份参数--SAVE", "Save user backup--SAVE"},
    {"从用户备份参数恢复--LOAD", "Restore user backup--LOAD"},
    {"保存出厂备份参数--FACT", "Save factory backup--FACT"},
    {"使用默认参数--DEF", "Load defaults--DEF"},
    {"参数复位--RST", "Reset parameters--RST"},
    {"使用Pt1000--P-1K", "Use Pt1000--P-1K"},
    {"系统特性", "System features"},
    {"系统特性功能选择", "System feature select"},
    {"系统特性功能设置", "System feature setting"},
    {"软件版本--VER", "Firmware version--VER"},
    {"冷端修正--CJC", "CJ offset--CJC"},
    {"136软件版本兼容模式--OLD", "Firmware 136 compatibility--OLD"},
    // Communication features (firmware 135 on).
    {"MOD对调3,4功能", "MOD swap FC 3/4"},
    {"MOD值使用整型数", "MOD integer values"},
    {"MOD交换高低16位", "MOD swap 16-bit words"},
    {"MOD值为16位", "MOD 16-bit values"},
    {"地址最大255", "Addresses up to 255"},
    {"TC-ASC无报警符", "TC-ASC no alarm char"},
    {"TC-ASC自由格式", "TC-ASC free format"},
    {"TC-ASC结束符0A", "TC-ASC terminator 0A"},
    // Option texts.
    {"格式00000.", "Format 00000."},
    {"格式0000.0", "Format 0000.0"},
    {"格式000.00", "Format 000.00"},
    {"格式00.000", "Format 00.000"},
    {"格式0.0000", "Format 0.0000"},
    {"电阻", "Resistance"},
    {"RTP远传压力表", "RTP remote pressure gauge"},
    {"电位器", "Potentiometer"},
    {"无", "None"},
    {"MODBUS对调03,04功能码", "MODBUS: swap function codes 03/04"},
    {"MODBUS测量值使用整型数", "MODBUS: values as integers"},
    {"MODBUS测量值交换高低16位", "MODBUS: swap high/low 16 bits"},
    {"MODBUS测量值为16位", "MODBUS: 16-bit values"},
    {"TC-ASCII协议支持255个地址", "TC-ASCII: 255 addresses"},
    {"TC-ASCII协议不发送报警状态字符", "TC-ASCII: no alarm status character"},
    {"TC-ASCII协议采用自由格式", "TC-ASCII: free format"},
    {"使用内部冷端元件", "Internal CJ sensor"},
    {"指定冷端温度值", "Fixed CJ temperature"},
    {"使用替代测量通道为冷端", "Substitute channel as CJ"},
    {"禁用", "Disabled"},
    {"初始化全部参数", "Initialize all parameters"},
    {"参数初始化,保留变送标定", "Initialize, keep calibration"},
};
// clang-format on

}  // namespace

const char* EnglishCatalogueText(const char* chinese) {
    if (chinese == nullptr) return nullptr;
    // A catalogue field need not end in NUL: it is read to its 64 bytes at most.
    const std::size_t length = strnlen(chinese, kTextSize);
    for (const Pair& pair : kEnglish) {
        if (std::strlen(pair.chinese) == length && std::memcmp(pair.chinese, chinese, length) == 0)
            return pair.english;
    }
    return nullptr;
}

}  // namespace tarvo
