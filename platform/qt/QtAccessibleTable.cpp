/*
 * Presents a view that draws its own table through Qt's table interfaces. The view is one node,
 * and its top-level parts are the cells and column headers, told apart by the row in each part's
 * description, with headers in row -1. Lookups scan those parts under the window's lock and hand
 * back the nodes that fWindow keeps, so a cell and its table find each other through that window
 * object.
 */
#include "QtAccessibleTable.h"

#include "QtAccessibleLock.h"
#include "QtAccessibleWindow.h"
#include "View.h"

QtAccessibleTable::QtAccessibleTable(const QtAccessibleWindow* window, BView* view)
    : QtAccessibleView(window, view, {})
{
}

void* QtAccessibleTable::interface_cast(QAccessible::InterfaceType type)
{
  // The caller casts the void pointer straight to the interface it asked for, so it must already
  // point at that base of this object.
  if (type == QAccessible::TableInterface)
    return static_cast<QAccessibleTableInterface*>(this);
  return QtAccessibleView::interface_cast(type);
}

// Walks the view's top-level parts in order and returns the node of the first whose description
// gives this row and column. The lock covers the count, the descriptions and the node, so index i
// means the same part throughout.
QtAccessibleView* QtAccessibleTable::PartAt(int row, int column) const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable())
    return nullptr;
  const int32 parts = fView->CountAccessibleParts({});
  for (int32 i = 0; i < parts; i++) {
    accessible_description description;
    fView->DescribeAccessible({i}, &description);
    if (description.row == row && description.column == column)
      return fWindow->Node(fView, {i});
  }
  return nullptr;
}

QAccessibleInterface* QtAccessibleTable::cellAt(int row, int column) const
{
  // Keeps row -1, where PartAt finds the headers, from being read as a cell.
  return row >= 0 ? PartAt(row, column) : nullptr;
}

int QtAccessibleTable::selectedCellCount() const
{
  return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> QtAccessibleTable::selectedCells() const
{
  QList<QAccessibleInterface*> cells;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable())
    return cells;
  const int32 parts = fView->CountAccessibleParts({});
  for (int32 i = 0; i < parts; i++) {
    accessible_description description;
    fView->DescribeAccessible({i}, &description);
    // Headers carry a negative row and are left out even when marked selected.
    if (description.row >= 0 && (description.state & B_ACCESSIBLE_SELECTED))
      cells.append(fWindow->Node(fView, {i}));
  }
  return cells;
}

QString QtAccessibleTable::columnDescription(int column) const
{
  QtAccessibleView* header = PartAt(-1, column);
  return header != nullptr ? header->text(QAccessible::Name) : QString();
}

int QtAccessibleTable::columnCount() const
{
  return Describe().columnCount;
}

int QtAccessibleTable::rowCount() const
{
  return Describe().rowCount;
}

QtAccessibleTableCell::QtAccessibleTableCell(const QtAccessibleWindow* window, BView* view,
                                             accessible_path path)
    : QtAccessibleView(window, view, std::move(path))
{
}

void* QtAccessibleTableCell::interface_cast(QAccessible::InterfaceType type)
{
  if (type == QAccessible::TableCellInterface)
    return static_cast<QAccessibleTableCellInterface*>(this);
  return QtAccessibleView::interface_cast(type);
}

bool QtAccessibleTableCell::isSelected() const
{
  return (Describe().state & B_ACCESSIBLE_SELECTED) != 0;
}

QList<QAccessibleInterface*> QtAccessibleTableCell::columnHeaderCells() const
{
  // The cast gives null, and the cell reports no headers, when the view's node was not made as a
  // table.
  auto* owner = dynamic_cast<QtAccessibleTable*>(table());
  const int column = columnIndex();
  QtAccessibleView* header =
      owner != nullptr && rowIndex() >= 0 ? owner->PartAt(-1, column) : nullptr;
  if (header == nullptr)
    return {};
  return {header};
}

int QtAccessibleTableCell::columnIndex() const
{
  return Describe().column;
}

int QtAccessibleTableCell::rowIndex() const
{
  // A column header is the cell of its own row, the headers' row.
  return std::max(Describe().row, 0);
}

QAccessibleInterface* QtAccessibleTableCell::table() const
{
  return fWindow->Node(fView);
}
