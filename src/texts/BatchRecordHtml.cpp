/*
 * Builds the human-readable page for a batch record. A small facts table holds the operation,
 * start, end and success count, and a grid holds a header row plus one row per module. Every fixed
 * text goes through Sentence, so the page follows the language in force. HtmlRow and HtmlPage
 * build the cells and wrap the page. Local helpers turn the kind, the channel health and the file
 * into cell text.
 */
#include "BatchRecordHtml.h"

#include "BusTexts.h"
#include "HtmlPage.h"
#include "Sentence.h"

namespace tarvo {
namespace {

// A kind outside the three cases leaves the switch and yields an empty cell.
std::string KindText(BatchKind kind) {
    switch (kind) {
        case BatchKind::Assign:
            return Sentence("BatchRecordHtml", "分配地址");
        case BatchKind::Apply:
            return Sentence("BatchRecordHtml", "应用配置文件");
        case BatchKind::Check:
            return Sentence("BatchRecordHtml", "对照配置文件检查");
    }
    return {};
}

// Three outcomes: health not read, read with no special channels, or the list of marked channels
// as ChannelMarksSentence words it.
std::string HealthText(const BatchRow& row) {
    if (!row.healthRead) return Sentence("BatchRecordHtml", "未读取");
    if (row.specialChannels.empty()) return Sentence("BatchRecordHtml", "正常");
    return ChannelMarksSentence(row.specialChannels);
}

// No file gives an empty cell. Otherwise the cell is the name followed by its SHA-256 in
// parentheses.
std::string FileText(const BatchRow& row) {
    if (row.fileName.empty()) return {};
    return row.fileName + " (SHA-256 " + row.fileSha256 + ")";
}

}  // namespace

std::string BatchRecordHtml(const BatchRecord& record) {
    // Counts the rows marked success. With three rows and two successes, the template gets "3" as
    // %1 (the total) and "2" as %2.
    int succeeded = 0;
    for (const BatchRow& row : record.rows) succeeded += row.success ? 1 : 0;
    std::string html = "<table class=\"facts\">\n";
    html += HtmlRow({Sentence("BatchRecordHtml", "操作"), KindText(record.kind)});
    html += HtmlRow({Sentence("BatchRecordHtml", "开始"), record.startedAt});
    html += HtmlRow({Sentence("BatchRecordHtml", "结束"), record.endedAt});
    html += HtmlRow({Sentence("BatchRecordHtml", "成功"),
                     Filled(Sentence("BatchRecordHtml", "%1台仪表中%2台"),
                            {std::to_string(record.rows.size()), std::to_string(succeeded)})});
    html += "</table>\n<table class=\"grid\">\n";
    // The header uses "th" cells. Its fourteen columns must stay in the same order as the cells
    // each module row pushes below.
    html +=
        HtmlRow({Sentence("BatchRecordHtml", "原地址"), Sentence("BatchRecordHtml", "新地址"),
                 Sentence("BatchRecordHtml", "仪表识别"), Sentence("BatchRecordHtml", "固件版本"),
                 Sentence("BatchRecordHtml", "通道数"), Sentence("BatchRecordHtml", "文件"),
                 Sentence("BatchRecordHtml", "已写入"), Sentence("BatchRecordHtml", "已确认"),
                 Sentence("BatchRecordHtml", "不同"), Sentence("BatchRecordHtml", "通道状态"),
                 Sentence("BatchRecordHtml", "开始"), Sentence("BatchRecordHtml", "结束"),
                 Sentence("BatchRecordHtml", "成功"), Sentence("BatchRecordHtml", "结果")},
                "th");
    for (const BatchRow& r : record.rows) {
        // A row without identity text leaves the firmware and channel-count cells blank rather
        // than showing their numbers.
        const bool identified = !r.identity.empty();
        html += HtmlRow(
            {std::to_string(r.addressBefore), std::to_string(r.addressAfter), r.identity,
             identified ? std::to_string(r.firmware) : std::string(),
             identified ? std::to_string(r.channels) : std::string(), FileText(r),
             std::to_string(r.written), std::to_string(r.confirmed), std::to_string(r.differing),
             HealthText(r), r.startedAt, r.endedAt,
             r.success ? Sentence("BatchRecordHtml", "是") : Sentence("BatchRecordHtml", "否"),
             r.result});
    }
    html += "</table>\n";
    return HtmlPage(Sentence("BatchRecordHtml", "批量记录"), html);
}

}  // namespace tarvo
