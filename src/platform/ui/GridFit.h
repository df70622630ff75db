#pragma once
// Columns wide enough for what they show.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

// Widens each shown column that is narrower than its header caption (drawn
// bold while the column is current) or the text of its shown cells; never
// narrows one.
inline void WidenColumnsToText(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QAbstractItemView* view = grid;
        int need = view->sizeHintForColumn(c);
        if (!header->isHidden()) need = std::max(need, header->sectionSizeHint(c));
        if (grid->columnWidth(c) < need) grid->setColumnWidth(c, need);
    }
}
