/*
 * Builds the commissioning report's HTML body from a ConfigSnapshot and the live values, then
 * wraps it in a page titled with the translated report name. The body is a facts table about the
 * module, a grid of measured display values, and one parameter table per run of parameters sharing
 * a group. Every label is looked up through Sentence, so the page follows the language in force,
 * and rows are built by HtmlRow.
 */
#include "ReportHtml.h"

#include "HtmlPage.h"
#include "LineTexts.h"
#include "Sentence.h"
#include "module/ParityName.h"

namespace tarvo {
namespace {

// Hidden is checked first, so a parameter that is both hidden and read-only is reported as hidden.
std::string StatusText(const ConfigParam& param) {
    if (param.hidden) return Sentence("ReportHtml", "隐藏");
    if (param.readOnly) return Sentence("ReportHtml", "只读");
    return Sentence("ReportHtml", "可写");
}

std::string ModuleTable(const ConfigSnapshot& s) {
    std::string html = "<table class=\"facts\">\n";
    html += HtmlRow({Sentence("ReportHtml", "仪表识别"), s.identity});
    html += HtmlRow({Sentence("ReportHtml", "固件版本"), std::to_string(s.firmware)});
    html += HtmlRow({Sentence("ReportHtml", "通道数"), std::to_string(s.channelCount)});
    html += HtmlRow({Sentence("ReportHtml", "通讯设置"), ModuleLineSentence(s.line, s.address)});
    html += HtmlRow({Sentence("ReportHtml", "日期"), s.savedAt});
    html += HtmlRow({Sentence("ReportHtml", "权限等级"), AccessLevelText(s.accessLevel)});
    html += HtmlRow({Sentence("ReportHtml", "软件版本"), "TARVO-MAX " + s.toolVersion});
    return html + "</table>\n";
}

std::string LiveTable(const std::vector<LiveValue>& live) {
    // With no live values, a single note paragraph takes the place of the grid.
    if (live.empty())
        return "<p>" + HtmlEscaped(Sentence("ReportHtml", "（未读取测量值）")) + "</p>\n";
    std::string html = "<table class=\"grid\">\n";
    html += HtmlRow({Sentence("ReportHtml", "测量点"), Sentence("ReportHtml", "显示值")}, "th");
    for (const LiveValue& value : live) html += HtmlRow({value.label, value.text});
    return html + "</table>\n";
}

// A new heading and table start whenever the group changes between consecutive parameters, so a
// group that reappears after another one gets a second table of its own.
std::string ParamTables(const ConfigSnapshot& s) {
    std::string html;
    std::string group;
    bool open = false;
    for (const ConfigParam& param : s.params) {
        if (!open || param.group != group) {
            if (open) html += "</table>\n";
            group = param.group;
            open = true;
            html += "<h3>" + HtmlEscaped(group) + "</h3>\n<table class=\"grid\">\n";
            html += HtmlRow({Sentence("ReportHtml", "参数名称"), Sentence("ReportHtml", "参数地址"),
                             Sentence("ReportHtml", "参数值"), Sentence("ReportHtml", "状态")},
                            "th");
        }
        // The address column shows twice the stored address, so a parameter with address 5 is
        // listed as 10.
        html +=
            HtmlRow({param.name, std::to_string(2 * param.address), param.text, StatusText(param)});
    }
    // Closes the last group's table; with no parameters the result is an empty string.
    if (open) html += "</table>\n";
    return html;
}

}  // namespace

std::string AccessLevelText(uint8_t level) {
    return Filled(Sentence("ReportHtml", "%1级"), {std::to_string(level)});
}

std::string CommissioningReportHtml(const ConfigSnapshot& snapshot,
                                    const std::vector<LiveValue>& live) {
    std::string html;
    html += ModuleTable(snapshot);
    html += "<h2>" + HtmlEscaped(Sentence("ReportHtml", "测量值")) + "</h2>\n" + LiveTable(live);
    html +=
        "<h2>" + HtmlEscaped(Sentence("ReportHtml", "参数")) + "</h2>\n" + ParamTables(snapshot);
    return HtmlPage(Sentence("ReportHtml", "调试报告"), html);
}

}  // namespace tarvo
