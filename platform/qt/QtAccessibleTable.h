// A view that draws a table of its own (a month calendar) as a screen reader sees it:
// the view is the table, its parts are the column headers and the cells, each cell
// telling its row and column as the view's description of it says.
#pragma once

#include "QtAccessibleView.h"

class QtAccessibleTable : public QtAccessibleView, public QAccessibleTableInterface {
public:
  QtAccessibleTable(const QtAccessibleWindow* window, BView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return QString(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // The part at (row, column), a column header in row -1; null when there is none.
  QtAccessibleView* PartAt(int row, int column) const;
};

// A cell or a column header of such a table.
class QtAccessibleTableCell : public QtAccessibleView, public QAccessibleTableCellInterface {
public:
  QtAccessibleTableCell(const QtAccessibleWindow* window, BView* view, accessible_path path);

  void* interface_cast(QAccessible::InterfaceType type) override;

  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override;
  int rowIndex() const override;
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;
};
