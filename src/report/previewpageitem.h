#pragma once
// A page of the print preview on its scene: the paper in the page's own size and
// orientation, with a shadow and an edge line on the grey background, and the page's
// drawing on it, cut at the paper's edge as the printer cuts it.
#include "previewpage.h"

#include <QGraphicsItem>

class PreviewPageItem : public QGraphicsItem
{
public:
    explicit PreviewPageItem(const PreviewPage &page, QGraphicsItem *parent = nullptr);

    // The paper in the item's coordinates (device pixels of the page's resolution).
    QRectF paperRect() const { return paper; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPicture picture;
    QRectF paper;
    QPointF origin;
};
