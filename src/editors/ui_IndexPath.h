#pragma once

#include <QList>

// An index path that addresses a table cell: the column at position 0, the row at position 1. A
// default-made path is empty (no cell).
class ui_IndexPath
{
public:
    ui_IndexPath() = default;
    ui_IndexPath(int column, int row) : mIndexes{column, row} {}

    [[nodiscard]] static ui_IndexPath indexPathWithColumn(int column, int row) { return {column, row}; }

    [[nodiscard]] bool isEmpty() const { return mIndexes.isEmpty(); }
    [[nodiscard]] qsizetype length() const { return mIndexes.size(); }
    [[nodiscard]] int indexAtPosition(qsizetype position) const { return mIndexes.value(position, -1); }
    [[nodiscard]] int column() const { return indexAtPosition(0); }
    [[nodiscard]] int row() const { return indexAtPosition(1); }

    friend bool operator==(const ui_IndexPath&, const ui_IndexPath&) = default;

private:
    QList<int> mIndexes;
};
