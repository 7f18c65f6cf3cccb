#pragma once
// The QR code of a report cell as an image of one pixel per module.
#include <QImage>
#include <QString>

// Encodes the text as UTF-8 at error-correction level M, 8-bit mode hint, without case
// sensitivity (lower-case Latin letters are encoded as upper case), in the smallest
// symbol that holds it. Black pixels are dark modules; no quiet zone is added.
// A null image when the encoder gives no symbol (for example a text too long).
QImage qrCodeImage(const QString &text);
