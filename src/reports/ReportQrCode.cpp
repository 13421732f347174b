/*
 * Turns a text into a grid of QR modules once, when the text changes, and lays that grid out as
 * page items sized to the control's frame. setText keeps the text and its grid together. moduleMm
 * divides the frame's shorter side among the symbol and its quiet zone. layOut reads both and
 * emits one bars item whose rectangles are the dark runs of each row.
 */
#include "ReportQrCode.h"

#include <qrencode.h>

#include <algorithm>

namespace kalvero {

QVector<QVector<bool>> ReportQrCode::encode(const QString &text) {
    if (text.isEmpty())
        return {};
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets libqrencode pick the smallest symbol that holds the UTF-8 bytes in 8-bit
    // mode; a null result leaves the grid empty.
    QRcode *code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QVector<QVector<bool>> modules(code->width, QVector<bool>(code->width));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            modules[y][x] = code->data[y * code->width + x] & 1;
    QRcode_free(code);
    return modules;
}

void ReportQrCode::setText(const QString &text) {
    // An unchanged text keeps its grid, so setting the same text again does not encode it again.
    if (text == m_text)
        return;
    m_text = text;
    m_modules = encode(text);
}

double ReportQrCode::moduleMm() const {
    if (m_modules.isEmpty())
        return 0;
    // Example: a 25-module symbol in a 30 × 40 mm frame gives 30 / (25 + 8) ≈ 0.91 mm per module.
    return std::min(m_frame.width(), m_frame.height()) / (m_modules.size() + 2 * QuietModules);
}

double ReportQrCode::layOut(const ReportContext &, QPointF origin, std::vector<PageItem> &items) {
    // Without a symbol the control still takes its frame's height, as it does with one.
    if (m_modules.isEmpty())
        return m_frame.height();
    const double w = moduleMm();
    const QRectF frame = m_frame.translated(origin);
    const double x0 = frame.left() + QuietModules * w;
    const double y0 = frame.top() + QuietModules * w;
    BarsItem symbol;
    symbol.frame = QRectF(frame.topLeft(), QSizeF((m_modules.size() + 2 * QuietModules) * w,
                                                  (m_modules.size() + 2 * QuietModules) * w));
    // Runs of dark modules in a row make one rectangle: no hairline seams.
    for (int y = 0; y < m_modules.size(); ++y) {
        const QVector<bool> &row = m_modules.at(y);
        for (int x = 0; x < row.size();) {
            if (!row.at(x)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < row.size() && row.at(end))
                ++end;
            // A row of dark, dark, light, dark gives two rectangles: columns 0–1 at width 2w and
            // column 3 at width w.
            symbol.bars << QRectF(x0 + x * w, y0 + y * w, (end - x) * w, w);
            x = end;
        }
    }
    items.push_back(symbol);
    return m_frame.height();
}

}  // namespace kalvero
