/*
 * Paints each picture pixel by pixel, so no image files are needed.
 */
#include "treeicons.h"

#include <QPixmap>

QImage treeIconImage(TreeIconKind kind)
{
    QImage image(11, 11, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (kind == TreeIconKind::Blank)
        return image;
    const QRgb black = qRgba(0, 0, 0, 255);
    for (int i = 1; i <= 9; ++i) {
        image.setPixel(i, 1, black);
        image.setPixel(i, 9, black);
        image.setPixel(1, i, black);
        image.setPixel(9, i, black);
    }
    // Bars span 3 to 7, leaving pixels 2 and 8 clear inside the frame.
    for (int i = 3; i <= 7; ++i) {
        image.setPixel(i, 5, black);
        if (kind == TreeIconKind::Collapsed)
            image.setPixel(5, i, black);
    }
    return image;
}

// QPixmap needs a QGuiApplication to exist first; treeIconImage does not.
QIcon treeIcon(TreeIconKind kind)
{
    return QIcon(QPixmap::fromImage(treeIconImage(kind)));
}
