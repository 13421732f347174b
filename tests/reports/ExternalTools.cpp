/*
 * Runs external command-line tools for the report tests and hands back what they print. Each
 * wrapper first resolves its program through tool, which tries a path fixed at build time and then
 * PATH. It then calls run, which waits for the program to exit and returns its standard output, or
 * throws std::runtime_error after logging standard error. Barcodes are read by zbarimg, either
 * from a file or from a QImage saved to a temporary PNG. The Gaussian blur is computed in-process
 * before decoding. PDFs are turned into text, info or PNG pages by the poppler utilities.
 */
#include "ExternalTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kalvero::test {

namespace {

// The configured path is used only when it is non-empty, does not end in NOTFOUND and is
// executable; otherwise the program is looked up by name on PATH. When neither finds it, the test
// fails with the package to install.
QString tool(const char *configured, const char *name, const char *package) {
    QString path = QString::fromLocal8Bit(configured);
    if (path.isEmpty() || path.endsWith(QLatin1String("NOTFOUND")) || !QFileInfo(path).isExecutable())
        path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty()) {
        qCritical("%s not found: install the Debian package %s", name, package);
        throw std::runtime_error(std::string(name) + " not found: install the Debian package " + package);
    }
    return path;
}

// Blocks for up to 60 s. A crash, a timeout or a non-zero exit throws. The one exception is exit
// code 4 when allowNoResult is set, which returns the (then empty) output as success.
QByteArray run(const QString &program, const QStringList &args, bool allowNoResult = false) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        throw std::runtime_error(program.toStdString() + " did not finish");
    // zbarimg ends with 4 when it found no symbol.
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && !(allowNoResult && p.exitCode() == 4))) {
        qCritical("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        throw std::runtime_error((program + QLatin1String(" failed: ")).toStdString() + p.readAllStandardError().toStdString());
    }
    return p.readAllStandardOutput();
}

}  // namespace

QStringList decodeBarcodes(const QString &imagePath) {
    const QString zbar = tool(ZBARIMG_EXECUTABLE, "zbarimg", "zbar-tools");
    const QByteArray out = run(zbar, {QStringLiteral("-q"), imagePath}, true);
    // Empty lines are dropped, so a picture with no symbol gives an empty list rather than one
    // empty string.
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList decodeBarcodes(const QImage &image) {
    // The temporary folder and the PNG in it are deleted when dir goes out of scope, which is
    // after the recursive decode has returned.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    if (!image.save(path))
        throw std::runtime_error("could not write the picture");
    return decodeBarcodes(path);
}

QImage blurred(const QImage &image, double sigma) {
    // The kernel reaches three sigmas each way. For sigma 1.5, radius is ceil(4.5) = 5, giving 11
    // taps.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Normalising to a sum of 1 keeps the overall brightness of the picture unchanged.
    for (double &k : kernel)
        k /= sum;
    // The blur is separable: a horizontal pass into doubles, then a vertical pass over those
    // doubles, so rounding happens only once. Pixels beyond an edge repeat the edge pixel through
    // std::clamp.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    std::vector<double> across(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[size_t(i + radius)] * row[std::clamp(x + i, 0, w - 1)];
            across[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    }
    QImage out(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar *row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[size_t(i + radius)] * across[size_t(std::clamp(y + i, 0, h - 1)) * size_t(w) + size_t(x)];
            // Rounded and held in 0..255 before it is stored as a grey byte.
            row[x] = uchar(std::clamp(int(std::lround(v)), 0, 255));
        }
    }
    return out;
}

QStringList decodeBlurred(const QString &imagePath, double sigma) {
    // A file that cannot be loaded gives a null QImage, which cannot be saved, so decodeBarcodes
    // throws "could not write the picture".
    return decodeBarcodes(blurred(QImage(imagePath), sigma));
}

QString pdfText(const QString &pdfPath) {
    const QString pdftotext = tool(PDFTOTEXT_EXECUTABLE, "pdftotext", "poppler-utils");
    return QString::fromUtf8(run(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}));
}

QString pdfInfo(const QString &pdfPath) {
    const QString pdftotext = tool(PDFTOTEXT_EXECUTABLE, "pdftotext", "poppler-utils");
    // pdfinfo is not searched for on its own; it is taken from the same folder as the pdftotext
    // that was found.
    const QString pdfinfo = QFileInfo(pdftotext).path() + QLatin1String("/pdfinfo");
    return QString::fromUtf8(run(pdfinfo, {pdfPath}));
}

QStringList pdfToPng(const QString &pdfPath, int dpi) {
    const QString pdftoppm = tool(PDFTOPPM_EXECUTABLE, "pdftoppm", "poppler-utils");
    const QString prefix = pdfPath + QLatin1String("-page");
    // pdftoppm writes one PNG per page next to the PDF, named from prefix. The listing below
    // collects every file matching prefix*.png, sorted by name.
    run(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdfPath, prefix});
    const QFileInfo info(prefix);
    QStringList pages = QDir(info.path()).entryList({info.fileName() + QLatin1String("*.png")}, QDir::Files, QDir::Name);
    for (QString &p : pages)
        p = info.path() + QLatin1Char('/') + p;
    return pages;
}

}  // namespace kalvero::test
