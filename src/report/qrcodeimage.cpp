/*
 * Has libqrencode build the symbol for a text, then copies its square module grid, one byte per
 * module, into a 32-bit image.
 */
#include "qrcodeimage.h"

#include <qrencode.h>

QImage qrCodeImage(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 1, QR_ECLEVEL_M, QR_MODE_8, 0);
    if (!code)
        return QImage();
    const int n = qMax(1, code->width);
    QImage image(n, n, QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < n; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Bit 0 of a module byte marks it dark; the other bits are masked off.
        for (int x = 0; x < n; ++x)
            line[x] = (code->data[y * n + x] & 1) ? black : white;
    }
    QRcode_free(code);
    return image;
}
