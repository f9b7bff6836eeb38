#pragma once

#include <QHeaderView>

class DBGridModel;

// The grid's row header: one narrow column that marks the current record with a
// triangle while browsing, an I-beam while it is edited and an asterisk while it is
// being inserted.
class DBGridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit DBGridIndicator(DBGridModel *model, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    DBGridModel *m_model;
};
