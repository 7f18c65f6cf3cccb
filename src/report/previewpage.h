#pragma once
// One page of the print preview: what is drawn on it, recorded once, and the page the
// printer and the PDF get for it (paper, orientation and margins), so that the preview
// shows each page in its own size and orientation.
#include <QPageLayout>
#include <QPicture>

struct PreviewPage {
    // Drawn in device pixels of `resolution`, from the origin the printer gives its pages
    // (the paper's corner, or that of its printable area).
    QPicture picture;
    QPageLayout layout;
    int resolution = 96;

    // The paper, and where the drawing begins on it, in device pixels of `resolution`.
    QRectF paper() const { return layout.fullRectPixels(resolution); }
    QPointF origin() const { return layout.paintRectPixels(resolution).topLeft(); }
};
