/*
 * Paints one preview page in layers: shadow, white paper, edge line, then the recorded drawing on
 * top.
 */
#include "previewpageitem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// The shadow's width beside and below the paper, in the page's pixels.
constexpr qreal ShadowWidth = 4;

} // namespace

PreviewPageItem::PreviewPageItem(const PreviewPage &page, QGraphicsItem *parent)
    : QGraphicsItem(parent), picture(page.picture), paper(page.paper()), origin(page.origin())
{
    setCacheMode(NoCache);
}

QRectF PreviewPageItem::boundingRect() const
{
    // Includes the shadow, which paint draws outside the paper: a paper of 794 by 1123 needs 798
    // by 1127.
    return paper.adjusted(0, 0, ShadowWidth, ShadowWidth);
}

void PreviewPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QColor shadow(0, 0, 0, 96);
    painter->fillRect(QRectF(paper.right(), paper.top() + ShadowWidth, ShadowWidth, paper.height()), shadow);
    painter->fillRect(QRectF(paper.left() + ShadowWidth, paper.bottom(), paper.width() - ShadowWidth, ShadowWidth),
                      shadow);
    painter->fillRect(paper, Qt::white);
    // A pen of width 0 stays one pixel wide at any zoom.
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(paper);
    // Set after the shadow and edge, so that it cuts the drawing alone.
    painter->setClipRect(paper & option->exposedRect);
    painter->drawPicture(origin, picture);
}
