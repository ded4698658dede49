/*
 * Lays out report HTML on portrait A4 pages into an in-memory PDF, then writes it to `path` in one
 * go. Returns false with a reason when the PDF comes out empty or the write fails.
 */
#include "ReportPdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "files/WholeFile.h"
#include "texts/FailureTexts.h"

namespace tarvo {
namespace {

// At 300 dots per inch, each 15 mm margin is about 177 dots.
constexpr int kResolution = 300;  // dots per inch of the layout
constexpr double kMarginMm = 15.0;

}  // namespace

bool WriteReportPdf(const QString& path, const std::string& html, std::string* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and document live in this inner scope, so both are destroyed before the
        // buffer is read.
        QPdfWriter writer(&buffer);
        writer.setTitle(QCoreApplication::translate("ReportPdf", "调试报告"));
        writer.setCreator(QStringLiteral("TARVO-MAX"));
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QTextDocument document;
        document.setHtml(QString::fromStdString(html));
        document.print(&writer);
    }
    // An empty buffer means the layout produced nothing, and no file is written.
    if (buffer.data().isEmpty()) {
        if (error) *error = QCoreApplication::translate("ReportPdf", "生成PDF失败").toStdString();
        return false;
    }
    // Laid out in memory, then saved whole like every other file.
    FileFailure failure;
    if (WriteWholeFile(path, buffer.data(), &failure)) return true;
    // `error` may be null; the reason is then dropped and only the false result reports the
    // failure.
    if (error) *error = FileFailureText(failure);
    return false;
}

}  // namespace tarvo
