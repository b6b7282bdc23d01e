/*
 * Exercises the ArrayBrowse grid, its ArrayBrowseModel and its proxy with Qt Test. It checks how a
 * cell's value turns into shown text, how sorting and filtering reorder the shown rows, how the
 * current row and column follow clicks, keys and replaced rows, and how edits reach the row set.
 * Each grid test calls setColumns before setRows and reads results back as row-set numbers,
 * because the proxy's shown order differs from the row set's order. The session date style is
 * shared global state, so init resets it before every test, and the date expectations assume the
 * month/day/two-digit-year style.
 */
#include "core/SessionFormat.h"
#include "ui/ArrayBrowse.h"
#include "ui/ArrayBrowseModel.h"
#include "ui/ArrayBrowseProxy.h"
#include "ui/FormKit.h"

#include <QAbstractItemDelegate>
#include <QDate>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using Columns = QList<ArrayBrowseColumn>;

namespace {

// Builds a column from header, width and picture only; every other member keeps its default, so
// tests set editable, hidden, tag or name afterwards.
ArrayBrowseColumn col(const QString &header, int width = 60, const QString &picture = {})
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    return c;
}

// Row-set numbers of the shown rows, in the order shown.
QList<int> shownRows(const ArrayBrowse &grid)
{
    // Maps each shown position through shownRow, so the list reads as row-set numbers in display
    // order; e.g. after sorting by name it starts with 2, "Álvarez Eva".
    QList<int> rows;
    for (int i = 0; i < grid.shownRowCount(); ++i)
        rows.append(grid.shownRow(i));
    return rows;
}

// Payroll-like rows: code, name, amount, date, amount as text.
RowSet sampleRows()
{
    // Rows are chosen for edge cases: row 3 has no code and no date, row 4 has a negative code,
    // and rows 0 and 3 share an amount (a tie). The names mix case, accents and trailing blanks,
    // and the last element holds amounts as text so that a picture can make them sort as numbers.
    return {
        {10, QStringLiteral("Pérez Ana   "), 1500.5, QDate(2024, 3, 1), QStringLiteral("1500.5")},
        {9, QStringLiteral("gómez luis"), 200.0, QDate(2023, 12, 31), QStringLiteral("200")},
        {100, QStringLiteral("Álvarez Eva"), -35.25, QDate(2024, 1, 15), QStringLiteral("-35.25")},
        {QVariant(), QStringLiteral("Zapata Raúl"), 1500.5, QVariant(), QStringLiteral("9")},
        {-1, QStringLiteral("bravo Juan"), 0.0, QDate(2024, 3, 1), QStringLiteral("10")},
    };
}

Columns sampleColumns()
{
    // Pictures sit on the code, amount and text columns; the name and date columns have none, so
    // they show raw text and the session date.
    return {col("Código", 50, "99999"), col("Nombre", 150), col("Importe", 80, "999,999.99"),
            col("Fecha", 70), col("Texto", 60, "9,999.99")};
}

// The editor the view opened, if any.
QWidget *openEditor(QTableView *view)
{
    // Takes the first visible direct child of the viewport as the open editor and returns null
    // when nothing is being edited, which editRefused relies on.
    const auto children =
        view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class TestArrayBrowse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A scale of 1.0 lets column widths be compared with their design widths, as
        // hiddenColumnsAndFields does with 150.
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    // cellTextFollowsDateStyleOfNewRows switches the style; without this reset, later tests
    // expecting "03/05/24" would depend on run order.
    void init() { SessionFormat::resetDateStyle(); }

    void cellTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        // The result is padded to the picture's width: "999,999.99" is ten characters and
        // "1,234.50" is eight, so there are two leading blanks.
        QTest::newRow("number through picture") << QVariant(1234.5) << "999,999.99"
                                                << "  1,234.50";
        QTest::newRow("integer through picture") << QVariant(42) << "9999"
                                                 << "  42";
        // Text that reads as a number goes through the picture too; "1,234.50" fills all eight
        // places of "9,999.99", so there is no padding.
        QTest::newRow("amount as text through picture")
            << QVariant(QStringLiteral("1234.5")) << "9,999.99"
            << "1,234.50";
        QTest::newRow("words keep their text under a picture")
            << QVariant(QStringLiteral("N/A")) << "9999"
            << "N/A";
        QTest::newRow("date ignores a number picture") << QVariant(QDate(2024, 3, 5)) << "99999999"
                                                       << "03/05/24";
        QTest::newRow("date in session format") << QVariant(QDate(2024, 3, 5)) << ""
                                                << "03/05/24";
        QTest::newRow("date-time shows its date")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 0))) << ""
            << "03/05/24";
        QTest::newRow("text keeps trailing blanks") << QVariant(QStringLiteral("Ana  ")) << ""
                                                    << "Ana  ";
        QTest::newRow("double without picture") << QVariant(3.5) << ""
                                                << "3.50";
        QTest::newRow("logical") << QVariant(true) << ""
                                 << ".T.";
        // A null value gives empty text rather than a zero formatted through the picture.
        QTest::newRow("null under picture") << QVariant() << "999,999.99"
                                            << "";
    }
    void cellTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        ArrayBrowseModel model;
        model.setColumns({col("A", 60, picture)});
        model.setRows({{value}});
        QCOMPARE(model.cellText(0, 0), expected);
        // Checks both the direct text call and DisplayRole, so the view shows the same text the
        // model reports.
        QCOMPARE(model.data(model.index(0, 0)).toString(), expected);
    }

    void cellTextFollowsDateStyleOfNewRows()
    {
        ArrayBrowseModel model;
        model.setRows({{QDate(2024, 3, 5)}});
        QCOMPARE(model.cellText(0, 0), QStringLiteral("03/05/24"));
        SessionFormat::switchToDayMonthLongYear();
        // The dates are checked only after fresh rows are set under the new style.
        model.setRows({{QDate(2024, 3, 5)}});
        QCOMPARE(model.cellText(0, 0), QStringLiteral("05/03/2024"));
    }

    void imageColumn()
    {
        ArrayBrowseModel model;
        ArrayBrowseColumn mark = col("", 20);
        // The image callback gets the row's values; here the first element decides whether the row
        // shows the icon.
        mark.image = [](int, const Row &values) {
            return values.at(0).toBool() ? FormKit::icon(QStringLiteral("aceptar")) : QIcon();
        };
        model.setColumns({mark, col("Nombre")});
        model.setRows({{true, QStringLiteral("Ana")}, {false, QStringLiteral("Eva")}});
        QCOMPARE(model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull(), false);
        QCOMPARE(model.data(model.index(1, 0), Qt::DecorationRole).value<QIcon>().isNull(), true);
        // The image column shows no text, and a column without an image callback gives no
        // decoration.
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole), QVariant());
        QCOMPARE(model.data(model.index(0, 1), Qt::DecorationRole), QVariant());
    }

    void hiddenColumnsAndFields()
    {
        ArrayBrowse grid;
        ArrayBrowseColumn code = col("Código", 50, "99999999");
        code.hidden = true;
        ArrayBrowseColumn name = col("Nombre", 150);
        name.field = 2; // shows the third element
        grid.setColumns({col("Empresa", 40), code, name});
        grid.setFilterBarVisible(true);
        grid.setRows({{1, 1234, QStringLiteral("Ana")}});

        QCOMPARE(grid.view()->isColumnHidden(0), false);
        QCOMPARE(grid.view()->isColumnHidden(1), true);
        QCOMPARE(grid.view()->isColumnHidden(2), false);
        // A hidden column gets no filter edit; the others are named "filter" plus their column
        // number.
        QCOMPARE(grid.filterEdit(1), nullptr);
        QCOMPARE(grid.filterEdit(2)->objectName(), QStringLiteral("filter2"));
        // "99999999" is eight places wide, so 1234 shows with four leading blanks.
        QCOMPARE(grid.model()->cellText(0, 1), QStringLiteral("    1234"));
        QCOMPARE(grid.model()->cellText(0, 2), QStringLiteral("Ana"));
        QCOMPARE(grid.view()->columnWidth(2), 150);
        // A replacement of the rows keeps the layout of the columns.
        grid.setRows({{2, 99, QStringLiteral("Eva")}});
        QCOMPARE(grid.view()->isColumnHidden(1), true);
        QCOMPARE(grid.view()->columnWidth(2), 150);
    }

    void sortOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("expected");
        // Empty values come first; ties keep the row set's order.
        QTest::newRow("numbers as numbers")
            << 0 << int(Qt::AscendingOrder) << QList<int>{3, 4, 1, 0, 2};
        // Codes for rows 0 to 4 are 10, 9, 100, none and -1, so ascending gives {3,4,1,0,2};
        // descending reverses it and puts the empty code last.
        QTest::newRow("numbers descending")
            << 0 << int(Qt::DescendingOrder) << QList<int>{2, 0, 1, 4, 3};
        // Álvarez, bravo, gómez, Pérez, Zapata: lower-case and accented initials sort among the
        // rest.
        QTest::newRow("text without regard to case or accents")
            << 1 << int(Qt::AscendingOrder) << QList<int>{2, 4, 1, 0, 3};
        // Rows 0 and 3 both hold 1500.5 and stay in row-set order, 0 before 3.
        QTest::newRow("amounts, equal ones stable")
            << 2 << int(Qt::AscendingOrder) << QList<int>{2, 4, 1, 0, 3};
        // Row 3 has no date and comes first; rows 0 and 4 share 1 March 2024 and keep their order.
        QTest::newRow("dates as dates")
            << 3 << int(Qt::AscendingOrder) << QList<int>{3, 1, 2, 0, 4};
        // As numbers the texts give -35.25, 9, 10, 200, 1500.5; compared as plain text, "10" would
        // precede "9".
        QTest::newRow("amounts held as text under a picture")
            << 4 << int(Qt::AscendingOrder) << QList<int>{2, 3, 4, 1, 0};
        // Column -1 undoes sorting and shows the row set's own order.
        QTest::newRow("row set order again")
            << -1 << int(Qt::AscendingOrder) << QList<int>{0, 1, 2, 3, 4};
    }
    void sortOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<int>, expected);
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setRows(sampleRows());
        // Sorting by another column first shows that the result depends only on the last sort, not
        // on the order an earlier one left.
        grid.sortByColumn(1, Qt::DescendingOrder); // something else first
        grid.sortByColumn(column, Qt::SortOrder(order));
        QCOMPARE(shownRows(grid), expected);
    }

    void headerClickSorts()
    {
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setRows(sampleRows());
        grid.resize(600, 300);
        grid.show();
        QHeaderView *header = grid.view()->horizontalHeader();
        QCOMPARE(shownRows(grid), (QList<int>{0, 1, 2, 3, 4})); // unsorted until a click
        // Ten pixels into the date section, halfway down the header.
        const QPoint onDate(header->sectionViewportPosition(3) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDate);
        QCOMPARE(shownRows(grid), (QList<int>{3, 1, 2, 0, 4}));
        // A second click reverses the order, yet the tied rows 0 and 4 keep their row-set order:
        // {0,4,2,1,3}, with the empty date now last.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDate);
        QCOMPARE(shownRows(grid), (QList<int>{0, 4, 2, 1, 3}));
    }

    void filter_data()
    {
        QTest::addColumn<QStringList>("filters"); // text per column, "" = none
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("none") << QStringList{} << QList<int>{0, 1, 2, 3, 4};
        // "EZ" finds Pérez, gómez and Álvarez regardless of case.
        QTest::newRow("any case") << QStringList{"", "EZ"} << QList<int>{0, 1, 2};
        QTest::newRow("accented text") << QStringList{"", "raúl"} << QList<int>{3};
        // Filters match the shown text: 1500.5 shows as "  1,500.50", so rows 0 and 3 match.
        QTest::newRow("shown text of a picture")
            << QStringList{"", "", "1,500"} << QList<int>{0, 3};
        // Filters on several columns must all match: rows 0 and 3 both contain "a" and "1,500".
        QTest::newRow("two columns at once") << QStringList{"", "a", "1,500"} << QList<int>{0, 3};
        // Dates match through their shown text "03/01/24".
        QTest::newRow("dates as shown") << QStringList{"", "", "", "03/01"} << QList<int>{0, 4};
        // Codes show as 10, 9, 100, empty and -1; "1" matches 10, 100 and -1, while row 3's empty
        // cell is left out.
        QTest::newRow("empty cells never match") << QStringList{"1"} << QList<int>{0, 2, 4};
        QTest::newRow("nothing matches") << QStringList{"", "xyz"} << QList<int>{};
    }
    void filter()
    {
        QFETCH(QStringList, filters);
        QFETCH(QList<int>, expected);
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setFilterBarVisible(true);
        grid.setRows(sampleRows());
        grid.resize(600, 300);
        grid.show();
        // setText on each filter edit stands for typing, and filterText must then report the same
        // text.
        for (int c = 0; c < filters.size(); ++c)
            grid.filterEdit(c)->setText(filters.at(c)); // as if typed
        QCOMPARE(shownRows(grid), expected);
        for (int c = 0; c < filters.size(); ++c)
            QCOMPARE(grid.filterText(c), filters.at(c));
        // clearFilters brings back all five rows.
        grid.clearFilters();
        QCOMPARE(grid.shownRowCount(), 5);
    }

    void filterAndSortSurviveNewRows()
    {
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setRows(sampleRows());
        grid.sortByColumn(0, Qt::DescendingOrder);
        grid.setFilterText(1, QStringLiteral("a"));
        // The spy is made after the sort and filter, so it counts only what the new rows cause.
        QSignalSpy current(&grid, &ArrayBrowse::currentRowChanged);

        RowSet next = sampleRows();
        next[0][1] = QStringLiteral("Ortiz Lía"); // was "Pérez Ana"
        next[2][0] = 1;                           // was 100
        grid.setRows(next);

        QCOMPARE(grid.rows(), next);
        QCOMPARE(grid.model()->cellText(0, 1), QStringLiteral("Ortiz Lía"));
        // Filter "a" still drops "gómez luis", and the descending sort over codes 10, 1, -1 and
        // none gives {0,2,4,3}; both settings apply to the new rows.
        QCOMPARE(shownRows(grid), (QList<int>{0, 2, 4, 3}));
        QCOMPARE(grid.currentRow(), 0);
        // Row 0 stays current and is reported once more, even though it was already current before
        // the rows were replaced.
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.first().first().toInt(), 0);
    }

    void currentRow()
    {
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        QSignalSpy spy(&grid, &ArrayBrowse::currentRowChanged);
        grid.setRows(sampleRows());
        QCOMPARE(grid.currentRow(), 0); // the first row becomes current
        QCOMPARE(grid.setCurrentRow(2), true);
        QCOMPARE(grid.currentRow(), 2);
        grid.sortByColumn(0, Qt::AscendingOrder); // the same row stays current
        QCOMPARE(grid.currentRow(), 2);
        grid.setFilterText(1, QStringLiteral("bravo")); // filtered out: the first shown one
        QCOMPARE(grid.currentRow(), 4);
        // A filtered-out row cannot be made current.
        QCOMPARE(grid.setCurrentRow(2), false);
        QList<int> reported;
        for (const auto &args : spy)
            reported.append(args.first().toInt());
        // The sort emitted nothing because the current row did not change; only 0, 2 and 4 were
        // reported.
        QCOMPARE(reported, (QList<int>{0, 2, 4}));
        grid.setRows({});
        // With no rows there is no current row, reported as -1.
        QCOMPARE(grid.currentRow(), -1);
        QCOMPARE(spy.last().first().toInt(), -1);
    }

    // The column the user is on: by a click, by the arrow keys (hidden columns are
    // passed over), with its field name and tag; a signal each time it changes, and
    // none when only the row changes.
    void currentColumn()
    {
        Columns columns = sampleColumns();
        // Tags start at 1, so each tag is the column number plus one.
        for (int i = 0; i < columns.size(); ++i)
            columns[i].tag = i + 1;
        columns[2].name = QStringLiteral("importe");
        columns[3].hidden = true;
        ArrayBrowse grid;
        grid.setColumns(columns);
        QSignalSpy spy(&grid, &ArrayBrowse::currentColumnChanged);
        grid.setRows(sampleRows());
        grid.resize(600, 300);
        grid.show();
        QCOMPARE(grid.currentColumn(), 0);
        QCOMPARE(grid.currentColumnTag(), 1);

        QWidget *viewport = grid.view()->viewport();
        // Proxy index (1, 2) is shown row 1, which is row-set row 1 here because nothing is
        // sorted.
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          grid.view()->visualRect(grid.proxy()->index(1, 2)).center());
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(grid.currentColumn(), 2);
        QCOMPARE(grid.currentColumnName(), QStringLiteral("importe"));
        QCOMPARE(grid.currentColumnTag(), 3);

        grid.view()->setFocus();
        QTest::keyClick(grid.view(), Qt::Key_Right); // over the hidden "Fecha"
        QCOMPARE(grid.currentColumn(), 4);
        QCOMPARE(grid.currentColumnName(), QStringLiteral("Texto")); // no name: the header
        QCOMPARE(grid.currentColumnTag(), 5);
        QTest::keyClick(grid.view(), Qt::Key_Down); // another row, the same column
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(grid.currentColumn(), 4);

        QCOMPARE(grid.setCurrentColumn(3), false); // hidden
        QCOMPARE(grid.setCurrentColumn(9), false);
        QCOMPARE(grid.setCurrentColumn(1), true);
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(grid.currentColumnName(), QStringLiteral("Nombre"));

        QList<int> reported;
        for (const auto &args : spy)
            reported.append(args.first().toInt());
        // The Down key changed only the row and adds nothing: 0 at start, 2 by click, 4 by the
        // Right key, 1 by setCurrentColumn.
        QCOMPARE(reported, (QList<int>{0, 2, 4, 1}));

        grid.setRows({});
        // With no rows the column is -1, the name is empty and the tag is 0.
        QCOMPARE(grid.currentColumn(), -1);
        QCOMPARE(grid.currentColumnName(), QString());
        QCOMPARE(grid.currentColumnTag(), 0);
        QCOMPARE(spy.last().first().toInt(), -1);
    }

    void doubleClickReportsRowOfRowSet()
    {
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setRows(sampleRows());
        // Sorted by name, shown row 0 is row-set row 2.
        grid.sortByColumn(1, Qt::AscendingOrder);
        grid.resize(600, 300);
        grid.show();
        QSignalSpy spy(&grid, &ArrayBrowse::rowDoubleClicked);
        const QRect cell = grid.view()->visualRect(grid.proxy()->index(0, 1));
        // The sequence a desktop sends: click, press, double-click, release.
        QWidget *viewport = grid.view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, cell.center());
        // The double-click event is built by hand and sent between press and release, matching
        // that sequence.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(),
                        viewport->mapToGlobal(cell.center()), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
        // One signal for the whole sequence, carrying the row-set number rather than the shown
        // position 0.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), 2); // "Álvarez Eva" sorts first
    }

    void editByColumnNumber_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        // Row and column are row-set numbers, not shown positions.
        QTest::newRow("text") << 1 << 1 << "Gómez Luis" << QVariant(QStringLiteral("Gómez Luis"));
        QTest::newRow("amount keeps its type") << 4 << 2 << "250.75" << QVariant(250.75);
        // Row 3 has no code, so the descending sort shows it last.
        QTest::newRow("last row") << 3 << 1 << "Zapata R." << QVariant(QStringLiteral("Zapata R."));
    }
    void editByColumnNumber()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        Columns columns = sampleColumns();
        columns[1].editable = true;
        columns[2].editable = true;
        ArrayBrowse grid;
        grid.setColumns(columns);
        grid.setRows(sampleRows());
        grid.sortByColumn(0, Qt::DescendingOrder); // shown order differs from row order
        grid.resize(600, 300);
        grid.show();
        QSignalSpy spy(&grid, &ArrayBrowse::cellEdited);

        QCOMPARE(grid.editCell(row, column), true);
        QCOMPARE(grid.currentRow(), row);
        QWidget *editor = openEditor(grid.view());
        QVERIFY(editor);
        // The amount column opens a spin box; text columns open a line edit.
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
            spin->setValue(typed.toDouble());
        else
            qobject_cast<QLineEdit *>(editor)->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits on its next turn

        // The typed amount is stored as a double, not as the typed text.
        QCOMPARE(grid.rows().at(row).at(column), stored);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toInt(), row);
        QCOMPARE(spy.first().at(1).toInt(), column);
        QCOMPARE(spy.first().at(2), stored);
        // After the edit, column 1's shown text equals the stored value's text, so the model's
        // text is refreshed.
        QCOMPARE(grid.model()->cellText(row, 1), grid.rows().at(row).at(1).toString());
    }

    void editRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("column not editable") << 0 << 0;
        // Column 3 is editable but hidden, and it is still refused.
        QTest::newRow("hidden column") << 0 << 3;
        QTest::newRow("row filtered out") << 1 << 1;
        // An out-of-range row or column is refused with false.
        QTest::newRow("no such row") << 9 << 1;
        QTest::newRow("no such column") << 0 << 7;
    }
    void editRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        Columns columns = sampleColumns();
        columns[1].editable = true;
        columns[3].editable = true;
        columns[3].hidden = true;
        ArrayBrowse grid;
        grid.setColumns(columns);
        grid.setRows(sampleRows());
        grid.setFilterText(1, QStringLiteral("a")); // hides row 1 ("gómez luis")
        grid.show();
        QCOMPARE(grid.editCell(row, column), false);
        // A refusal opens no editor.
        QCOMPARE(openEditor(grid.view()), nullptr);
    }

    void valueFromCodeIsNoEdit()
    {
        ArrayBrowse grid;
        grid.setColumns(sampleColumns());
        grid.setRows(sampleRows());
        grid.sortByColumn(2, Qt::AscendingOrder);
        QSignalSpy spy(&grid, &ArrayBrowse::cellEdited);
        // A value set from code is converted to the column's type: "99999" becomes 99999.0.
        QCOMPARE(grid.model()->setValue(2, 2, QStringLiteral("99999")), true); // converted
        QCOMPARE(grid.rows().at(2).at(2), QVariant(99999.0));
        // Text that cannot be converted is refused, and the stored 99999.0 stays.
        QCOMPARE(grid.model()->setValue(2, 2, QStringLiteral("mucho")), false);
        // Neither call counts as a user edit, so cellEdited stays silent.
        QCOMPARE(spy.count(), 0);
        // Sorted ascending by amount, row 2 was first with -35.25; 99999 moves it to last.
        QCOMPARE(shownRows(grid).last(), 2); // sorted again with its new amount
        // " 99,999.00" is ten wide like "999,999.99", so there is one leading blank.
        QCOMPARE(grid.model()->cellText(2, 2), QStringLiteral(" 99,999.00"));
    }
};

// The moc file included next is needed because the Q_OBJECT test class is declared in this source
// file.
QTEST_MAIN(TestArrayBrowse)
#include "tst_arraybrowse.moc"
