#include "ReportHtml.h"

#include <QString>

#include "LineTexts.h"
#include "Sentence.h"
#include "module/ParityName.h"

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

std::string StatusText(const ConfigParam& param) {
    if (param.hidden) return Sentence("ReportHtml", "隐藏");
    if (param.readOnly) return Sentence("ReportHtml", "只读");
    return Sentence("ReportHtml", "可写");
}

std::string ModuleTable(const ConfigSnapshot& s) {
    std::string html = "<table class=\"facts\">\n";
    html += Row({Sentence("ReportHtml", "仪表识别"), s.identity});
    html += Row({Sentence("ReportHtml", "固件版本"), std::to_string(s.firmware)});
    html += Row({Sentence("ReportHtml", "通道数"), std::to_string(s.channelCount)});
    html += Row({Sentence("ReportHtml", "通讯设置"), ModuleLineSentence(s.line, s.address)});
    html += Row({Sentence("ReportHtml", "日期"), s.savedAt});
    html += Row({Sentence("ReportHtml", "权限等级"), AccessLevelText(s.accessLevel)});
    html += Row({Sentence("ReportHtml", "软件版本"), "TARVO-MAX " + s.toolVersion});
    return html + "</table>\n";
}

std::string LiveTable(const std::vector<LiveValue>& live) {
    if (live.empty()) return "<p>" + Escape(Sentence("ReportHtml", "（未读取测量值）")) + "</p>\n";
    std::string html = "<table class=\"grid\">\n";
    html += Row({Sentence("ReportHtml", "测量点"), Sentence("ReportHtml", "显示值")}, "th");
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
            html += Row({Sentence("ReportHtml", "参数名称"), Sentence("ReportHtml", "参数地址"),
                         Sentence("ReportHtml", "参数值"), Sentence("ReportHtml", "状态")},
                        "th");
        }
        html += Row({param.name, std::to_string(2 * param.address), param.text, StatusText(param)});
    }
    if (open) html += "</table>\n";
    return html;
}

}  // namespace

std::string AccessLevelText(uint8_t level) {
    return Filled(Sentence("ReportHtml", "%1级"), {std::to_string(level)});
}

std::string CommissioningReportHtml(const ConfigSnapshot& snapshot,
                                    const std::vector<LiveValue>& live) {
    const std::string title = Escape(Sentence("ReportHtml", "调试报告"));
    // The page's language tag is translated with its texts.
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + Sentence("ReportHtml", "zh-CN") +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                       "</title>\n<style>\n"
                       "body { font-family: sans-serif; font-size: 10pt; }\n"
                       "table { border-collapse: collapse; margin-bottom: 8pt; }\n"
                       "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }\n"
                       "th { background: #e8e8e8; }\n"
                       "table.facts td:first-child { font-weight: bold; background: #f4f4f4; }\n"
                       "h3 { margin: 10pt 0 4pt 0; }\n"
                       "</style>\n</head>\n<body>\n<h1>" +
                       title + "</h1>\n";
    html += ModuleTable(snapshot);
    html += "<h2>" + Escape(Sentence("ReportHtml", "测量值")) + "</h2>\n" + LiveTable(live);
    html += "<h2>" + Escape(Sentence("ReportHtml", "参数")) + "</h2>\n" + ParamTables(snapshot);
    return html + "</body>\n</html>\n";
}

}  // namespace tarvo
