/*
 * Draws the grid's row header as one narrow column of fixed sections that are neither clickable
 * nor highlighted. Only the section of the table's current record gets a mark, chosen by the
 * dataset state: an I-beam in Edit, an asterisk in Insert, a filled triangle in any other state.
 */
#include "dbgridindicator.h"

#include "db/ttable.h"
#include "dbgridmodel.h"

#include <QPainter>
#include <QPolygonF>

DBGridIndicator::DBGridIndicator(DBGridModel *model, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), m_model(model)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize DBGridIndicator::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The width is the font's line height, so a 16-pixel font gives a 16-pixel column.
    size.setWidth(fontMetrics().height());
    return size;
}

void DBGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The header's own drawing leaves the painter clipped; the marker needs it as it was.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    TTable *table = m_model->table();
    // Sections are view rows, so recNo is compared as a view row; without a table, or with a
    // closed one, no section is marked.
    if (!table || !table->active() || logicalIndex != table->recNo())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPointF c = QRectF(rect).center();
    // s is 30% of the shorter side: in a 16×20 section s is 4.8, so the I-beam is 9.6 tall with
    // bars 4.8 wide, and the triangle is 4.8 wide and 9.6 tall.
    const qreal s = std::min(rect.width(), rect.height()) * 0.3;
    switch (table->state()) {
    case DataSetState::Edit: {
        painter->setPen(QPen(ink, 1.2));
        painter->drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
        painter->drawLine(QPointF(c.x() - s / 2, c.y() - s), QPointF(c.x() + s / 2, c.y() - s));
        painter->drawLine(QPointF(c.x() - s / 2, c.y() + s), QPointF(c.x() + s / 2, c.y() + s));
        break;
    }
    case DataSetState::Insert:
        painter->setPen(ink);
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
        break;
    default: {
        const QPolygonF triangle(
            {QPointF(c.x() - s / 2, c.y() - s), QPointF(c.x() + s / 2, c.y()), QPointF(c.x() - s / 2, c.y() + s)});
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawPolygon(triangle);
        break;
    }
    }
    painter->restore();
}
