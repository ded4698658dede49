#include "ReportHtml.h"

#include <QString>

namespace tarvo {
namespace {

std::string Escape(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

std::string Cell(const std::string& text, const char* tag = "td") {
    return std::string("<") + tag + ">" + Escape(text) + "</" + tag + ">";
}

std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += Cell(cell, tag);
    return row + "</tr>\n";
}

std::string ReportLineText(const ModuleLine& line) {
    const LineFormat& f = line.format;
    return LinkName(line) + "，" + std::to_string(f.baudRate) + " bit/s，" +
           std::to_string(f.dataBits) + "位数据，" + ParityText(f.parity) + "，" +
           std::to_string(f.stopBits) + "位停止，仪表地址" + std::to_string(line.address);
}

std::string StatusText(const ConfigParam& param) {
    if (param.hidden) return "隐藏";
    if (param.readOnly) return "只读";
    return "可写";
}

std::string ModuleTable(const ConfigSnapshot& s) {
    std::string html = "<table class=\"facts\">\n";
    html += Row({"仪表识别", s.identity});
    html += Row({"固件版本", std::to_string(s.firmware)});
    html += Row({"通道数", std::to_string(s.channelCount)});
    html += Row({"通讯设置", ReportLineText(s.line)});
    html += Row({"日期", s.savedAt});
    html += Row({"权限等级", AccessLevelText(s.accessLevel)});
    html += Row({"软件版本", "TARVO-MAX " + s.toolVersion});
    return html + "</table>\n";
}

std::string LiveTable(const std::vector<LiveValue>& live) {
    if (live.empty()) return "<p>（未读取测量值）</p>\n";
    std::string html = "<table class=\"grid\">\n";
    html += Row({"测量点", "显示值"}, "th");
    for (const LiveValue& value : live) html += Row({value.label, value.text});
    return html + "</table>\n";
}

std::string ParamTables(const ConfigSnapshot& s) {
    std::string html;
    std::string group;
    bool open = false;
    for (const ConfigParam& param : s.params) {
        if (!open || param.group != group) {
            if (open) html += "</table>\n";
            group = param.group;
            open = true;
            html += "<h3>" + Escape(group) + "</h3>\n<table class=\"grid\">\n";
            html += Row({"参数名称", "参数地址", "参数值", "状态"}, "th");
        }
        html += Row({param.name, std::to_string(2 * param.address), param.text, StatusText(param)});
    }
    if (open) html += "</table>\n";
    return html;
}

}  // namespace

std::string AccessLevelText(uint8_t level) {
    return std::to_string(level) + "级";
}

std::string CommissioningReportHtml(const ConfigSnapshot& snapshot,
                                    const std::vector<LiveValue>& live) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>调试报告</title>\n<style>\n"
        "body { font-family: sans-serif; font-size: 10pt; }\n"
        "table { border-collapse: collapse; margin-bottom: 8pt; }\n"
        "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }\n"
        "th { background: #e8e8e8; }\n"
        "table.facts td:first-child { font-weight: bold; background: #f4f4f4; }\n"
        "h3 { margin: 10pt 0 4pt 0; }\n"
        "</style>\n</head>\n<body>\n<h1>调试报告</h1>\n";
    html += ModuleTable(snapshot);
    html += "<h2>测量值</h2>\n" + LiveTable(live);
    html += "<h2>参数</h2>\n" + ParamTables(snapshot);
    return html + "</body>\n</html>\n";
}

}  // namespace tarvo
