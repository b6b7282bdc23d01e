// The layout: band order, groups and totals, page breaks, stretching, and what
// a template that refers to missing things prints.

#include "ReportTestSupport.h"

#include "core/SessionFormat.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace Report;
using ReportTest::band;
using ReportTest::memo;
using ReportTest::Run;
using ReportTest::Table;

// QTest columns need these list types registered with the meta-type system. `QFETCH` in `layouts`
// and the other tests reads them back through it.
Q_DECLARE_METATYPE(QList<ReportTest::Table>)
Q_DECLARE_METATYPE(QList<Report::TemplateVariable>)

namespace {

// These extra memo attributes give the "%2.2n" numeric format. They are put only on the value
// column, so 1234.5 prints "1,234.50" there, while aggregates in the footers print in general
// form, such as "1234.5".
const QString kCurrency =
    QStringLiteral("DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\"");

// Three rows form two groups by "c": Ana and Beto in A, Carla in B. The values 0.1 and 0.2 check
// that group A's sum is exactly 0.3.
Table people()
{
    return {QStringLiteral("Datos"),
            {"c", "n", "v"},
            {{"A", "Ana", 0.1}, {"A", "Beto", 0.2}, {"B", "Carla", 1234.5}}};
}

// The rows are named "r1" to "rN" and have v = 1 to N. This makes sums and filters easy to trace:
// numbers("Datos", 5) sums to 15.
Table numbers(const QString &name, int count)
{
    Table t{name, {"n", "v"}, {}};
    for (int i = 1; i <= count; ++i)
        t.rows.append({QStringLiteral("r%1").arg(i), i});
    return t;
}

// A small page: 40 mm (151 px) printable: eight 18 px bands, or six between a
// 20 px page header and a 20 px page footer.
const QString kSmallPage = QStringLiteral("PaperHeight=\"60\"");

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts from the default session date style.
    void init() { SessionFormat::resetDateStyle(); }

    // Each row gives the band XML, extra page attributes, the data tables and variables, then one
    // expected string per page and the expected log lines. In an expected page the texts are
    // printed in order, separated by '|'.
    void layouts_data()
    {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("pageAttrs");
        QTest::addColumn<QList<Table>>("tables");
        QTest::addColumn<QList<TemplateVariable>>("variables");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("log");

        // A group header's Condition starts a new group each time its value changes between
        // consecutive rows.
        const QString groupHeader =
            band("GroupHeader", "GH", 10, 20, "Condition=\"Datos.&quot;c&quot;\"",
                 memo("Centro [Datos.\"c\"]"));
        const QString rows = band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"",
                                  memo("[Line#]", 0, 0, 30) + memo("[Datos.\"n\"]", 30) +
                                      memo("[Datos.\"v\"]", 230, 0, 100, kCurrency));
        // Line# restarts in each group, giving 1, 2 and then 1. Group A sums 0.1 + 0.2 = 0.3 over
        // two rows. The summary totals 1234.8, averages 1234.8 / 3 = 411.6, and shows the minimum
        // 0.1 and maximum 1234.5.
        QTest::newRow("groups with subtotals and a summary")
            << groupHeader + rows +
                   band("GroupFooter", "GF", 70, 18, "",
                        memo("Suma [SUM(<Datos.\"v\">,MD)] de [COUNT(MD)]", 0, 0, 300)) +
                   band("ReportSummary", "S", 100, 18, "",
                        memo("Total [SUM(<Datos.\"v\">,MD)] prom [AVG(<Datos.\"v\">,MD)] "
                             "min [MIN(<Datos.\"v\">,MD)] max [MAX(<Datos.\"v\">,MD)]",
                             0, 0, 600))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"Centro A|1|Ana|0.10|2|Beto|0.20|Suma 0.3 de 2|Centro "
                           "B|1|Carla|1,234.50|Suma 1234.5 de 1|"
                           "Total 1234.8 prom 411.6 min 0.1 max 1234.5"}
            << QStringList{};

        // Written in the file in the opposite order; Top decides.
        QTest::newRow("nested groups: footers pair in reverse")
            << band("GroupFooter", "FinA", 60, 18, "", memo("finA [COUNT(MD)]")) +
                   band("GroupFooter", "FinB", 50, 18, "", memo("finB [COUNT(MD)]")) +
                   band("MasterData", "MD", 30, 18, "DataSet=\"Datos\"", memo("r")) +
                   band("GroupHeader", "B", 20, 18, "Condition=\"Datos.&quot;b&quot;\"",
                        memo("B:[Datos.\"b\"]")) +
                   band("GroupHeader", "A", 10, 18, "Condition=\"[Datos.&quot;a&quot;]\"",
                        memo("A:[Datos.\"a\"]"))
            << QString()
            << QList<Table>{{"Datos", {"a", "b"}, {{"X", 1}, {"X", 1}, {"X", 2}, {"Y", 2}}}}
            << QList<TemplateVariable>{}
            << QStringList{"A:X|B:1|r|r|finB 2|B:2|r|finB 1|finA 3|A:Y|B:2|r|finB 1|finA 1"}
            << QStringList{};

        // A third argument of 2 to SUM keeps the total running across groups: 0.3 at the end of A,
        // then 0.3 + 1234.5 = 1234.8 at the end of B.
        QTest::newRow("running total keeps adding across groups")
            << groupHeader + rows +
                   band("GroupFooter", "GF", 70, 18, "", memo("[SUM(<Datos.\"v\">,MD,2)]"))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"Centro A|1|Ana|0.10|2|Beto|0.20|0.3|Centro B|1|Carla|1,234.50|1234.8"}
            << QStringList{};

        // The footer is printed after the last row, so it counts 3 and still reads that row's
        // field, Carla.
        QTest::newRow("header and footer of a data band")
            << band("Header", "H", 10, 18, "", memo("Encabezado")) +
                   band("MasterData", "MD", 30, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("Footer", "F", 50, 18, "", memo("Pie [COUNT(MD)] [Datos.\"n\"]"))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"Encabezado|Ana|Beto|Carla|Pie 3 Carla"} << QStringList{};

        // The title prints whether or not there is data, but the header and footer of a data band
        // with no rows are left out.
        QTest::newRow("no rows: no header, no footer")
            << band("ReportTitle", "T", 0, 18, "", memo("Título")) +
                   band("Header", "H", 20, 18, "", memo("Encabezado")) +
                   band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("Footer", "F", 60, 18, "", memo("Pie"))
            << QString() << QList<Table>{{"Datos", {"n"}, {}}} << QList<TemplateVariable>{}
            << QStringList{"Título"} << QStringList{};

        // The title is evaluated on the first row and the summary on the last, so field values
        // differ between them.
        QTest::newRow("title reads the first row, summary the last")
            << band("ReportTitle", "T", 0, 18, "", memo("desde [Datos.\"n\"]")) +
                   band("MasterData", "MD", 20, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("ReportSummary", "S", 40, 18, "", memo("hasta [Datos.\"n\"]"))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"desde Ana|Ana|Beto|Carla|hasta Carla"} << QStringList{};

        // Each of the three rows prints the marker, but the missing field is logged only once,
        // with the memo's name.
        QTest::newRow("missing field shows a marker")
            << band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"",
                    "<TfrxMemoView Name=\"Celda\" Width=\"200\" Height=\"18\" "
                    "Text=\"[Datos.&quot;nope&quot;]!\"/>")
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"¿Datos.\"nope\"?!|¿Datos.\"nope\"?!|¿Datos.\"nope\"?!"}
            << QStringList{"error: Celda: el campo Datos.\"nope\" no existe"};

        // The band names a data set that was not given, so it prints no rows and a note is logged.
        // The summary still prints.
        QTest::newRow("unbound data set prints no rows")
            << band("MasterData", "MD", 0, 18, "DataSet=\"Otro\"", memo("fila")) +
                   band("ReportSummary", "S", 20, 18, "", memo("fin"))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"fin"}
            << QStringList{"nota: banda MD: el conjunto de datos «Otro» no está enlazado; no "
                           "imprime filas"};

        // Outside a data band, a field of an unknown data set cannot be told from an unknown
        // variable. The error therefore names the band and says both.
        QTest::newRow("field of an unbound data set")
            << band("ReportTitle", "T", 0, 18, "", memo("[Datos2.\"x\"]")) << QString()
            << QList<Table>{} << QList<TemplateVariable>{} << QStringList{"¿Datos2.\"x\"?"}
            << QStringList{"error: banda T: Datos2.\"x\" no es un campo ni una variable"};

        // An employee with no courses: the template knows the courses, the
        // program did not pass them.
        QTest::newRow("a data set not passed prints nothing and is noted")
            << band("ReportTitle", "T", 0, 18, "", memo("Cursos: [Cursos.\"nombre\"]")) +
                   band("Header", "H", 20, 18, "", memo("Curso")) +
                   band("MasterData", "MD", 40, 18, "DataSet=\"Cursos\"",
                        memo("[Cursos.\"nombre\"]")) +
                   band("Footer", "F", 60, 18, "", memo("[COUNT(MD)] cursos")) +
                   band("ReportSummary", "S", 80, 18, "", memo("fin"))
            << QString() << QList<Table>{people()} << QList<TemplateVariable>{}
            << QStringList{"Cursos: |fin"}
            << QStringList{"nota: el conjunto de datos «Cursos» no se pasó al reporte; sus campos "
                           "quedan vacíos",
                           "nota: banda MD: el conjunto de datos «Cursos» no está enlazado; no "
                           "imprime filas"};

        // A detail flag hides the rows, and their heading and footer with
        // them; the group heading follows a variable of its own; an object
        // shows only without the detail. Hidden rows still count with flag 1.
        const QString detail =
            band("Header", "H", 5, 18, "", memo("Nombre")) +
            band("GroupHeader", "GH", 10, 20,
                 "Condition=\"Datos.&quot;c&quot;\" VisibleExpression=\"&lt;Grupos&gt; = 1\"",
                 memo("Centro [Datos.\"c\"]")) +
            band("MasterData", "MD", 40, 18,
                 "DataSet=\"Datos\" VisibleExpression=\"[&lt;Detalle&gt; = 1]\"",
                 memo("[Datos.\"n\"]")) +
            band("GroupFooter", "GF", 70, 18, "",
                 memo("Suma [SUM(<Datos.\"v\">,MD,1)]") +
                     memo("de [COUNT(MD,1)]", 200, 0, 100,
                          "VisibleExpression=\"&lt;Detalle&gt; = 0\"")) +
            band("Footer", "F", 90, 18, "", memo("Pie"));
        // With Detalle = 1 the rows, their header "Nombre" and their footer "Pie" all show. The
        // "de …" memo, which shows only when Detalle = 0, stays hidden.
        QTest::newRow("detail shown by a variable")
            << detail << QString() << QList<Table>{people()}
            << QList<TemplateVariable>{{"ZUNT", "Detalle", "1"}, {"ZUNT", "Grupos", "1"}}
            << QStringList{"Nombre|Centro A|Ana|Beto|Suma 0.3|Centro B|Carla|Suma 1234.5|Pie"}
            << QStringList{};
        // With Detalle = 0 the rows go, and so do the data band's header and footer. The sums stay
        // 0.3 and 1234.5, because flag 1 in SUM and COUNT still counts hidden rows.
        QTest::newRow("detail hidden: heading and footer go with it")
            << detail << QString() << QList<Table>{people()}
            << QList<TemplateVariable>{{"ZUNT", "Detalle", "0"}, {"ZUNT", "Grupos", "1"}}
            << QStringList{"Centro A|Suma 0.3|de 2|Centro B|Suma 1234.5|de 1"} << QStringList{};
        // With Grupos = 0 only the group heading hides. The group footers still print after each
        // group.
        QTest::newRow("group heading hidden by its variable")
            << detail << QString() << QList<Table>{people()}
            << QList<TemplateVariable>{{"ZUNT", "Detalle", "1"}, {"ZUNT", "Grupos", "0"}}
            << QStringList{"Nombre|Ana|Beto|Suma 0.3|Carla|Suma 1234.5|Pie"} << QStringList{};

        // Page bands follow their expressions too, on every page.
        QTest::newRow("page header and footer shown by a variable")
            << band("PageHeader", "PH", 0, 18, "VisibleExpression=\"&lt;Marco&gt; = 'S'\"",
                    memo("Encabezado")) +
                   band("MasterData", "MD", 20, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("PageFooter", "PF", 40, 18, "VisibleExpression=\"&lt;Marco&gt; = 'S'\"",
                        memo("Pie"))
            << QString() << QList<Table>{people()}
            << QList<TemplateVariable>{{"ZUNT", "Marco", "'N'"}} << QStringList{"Ana|Beto|Carla"}
            << QStringList{};

        // Totals in headings are read ahead over the rows they head; a
        // running total goes on adding; the footer agrees.
        QTest::newRow("totals in group and column headings")
            << band("Header", "H", 5, 18, "",
                    memo("Todos [COUNT(MD)] [SUM(<Datos.\"v\">,MD)]", 0, 0, 300)) +
                   band("GroupHeader", "GH", 10, 20, "Condition=\"Datos.&quot;c&quot;\"",
                        memo("Centro [Datos.\"c\"]: [COUNT(MD)] [SUM(<Datos.\"v\">,MD)] "
                             "[SUM(<Datos.\"v\">,MD,2)]",
                             0, 0, 400)) +
                   band("MasterData", "MD", 40, 18,
                        "DataSet=\"Datos\" Filter=\"&lt;Datos.&quot;n&quot;&gt; &lt;&gt; "
                        "'Beto'\"",
                        memo("[Datos.\"n\"]")) +
                   band("GroupFooter", "GF", 70, 18, "", memo("Suma [SUM(<Datos.\"v\">,MD)]"))
            << QString()
            << QList<Table>{{"Datos",
                             {"c", "n", "v"},
                             {{"A", "Ana", 0.1},
                              {"A", "Beto", 0.2},
                              {"A", "Eva", 5},
                              {"B", "Carla", 1234.5}}}}
            << QList<TemplateVariable>{}
            << QStringList{"Todos 3 1239.6|Centro A: 2 5.1 5.1|Ana|Eva|Suma 5.1|Centro B: 1 "
                           "1234.5 1239.6|Carla|Suma 1234.5"}
            << QStringList{};

        // `<Doble>` is `<Base> * 2` and Base is defined after it, so it gives 42 whatever the
        // order. Variables can be read as `[ZUNT."…"]`, `[<…>]` or a bare name. Yo refers to
        // itself, so it shows as a marker and is logged once. The blank entry, with no category
        // and no name, prints and logs nothing.
        QTest::newRow("variables are expressions")
            << band("ReportTitle", "T", 0, 18, "",
                    memo("[ZUNT.\"Nombre.Empresa\"]|[<Doble>]|[Año]|[<Yo>]", 0, 0, 600))
            << QString() << QList<Table>{}
            << QList<TemplateVariable>{{"ZUNT", "Nombre.Empresa", "'ACME' + ' S.A.'"},
                                       {"ZUNT", "Doble", "<Base> * 2"},
                                       {"ZUNT", "Base", "21"},
                                       {"ZUNT", "Año", "2024"},
                                       {"ZUNT", "Yo", "<Yo> + 1"},
                                       {"", "", ""}}
            << QStringList{"ACME S.A.|42|2024|¿Yo?"}
            << QStringList{"error: la variable Yo se refiere a sí misma"};

        // The inner quote ends the literal early, so the value is not a valid expression. It is
        // shown as text with its outer quotes removed, and a note is logged.
        QTest::newRow("a quoted text holding a quote still shows")
            << band("ReportTitle", "T", 0, 18, "", memo("[Nombre.Empresa]")) << QString()
            << QList<Table>{}
            << QList<TemplateVariable>{{"ZUNT", "Nombre.Empresa", "'O'Brien Hnos'"}}
            << QStringList{"O'Brien Hnos"}
            << QStringList{"nota: el valor de la variable Nombre.Empresa no es una expresión; se "
                           "muestra como texto"};

        // With no data set, RowCount alone prints the band three times, and Line# numbers them 1
        // to 3.
        QTest::newRow("fixed row count")
            << band("MasterData", "MD", 0, 18, "RowCount=\"3\"", memo("[Line#]")) << QString()
            << QList<Table>{} << QList<TemplateVariable>{} << QStringList{"1|2|3"} << QStringList{};

        // The band named in Child prints right after each parent row, and its Line# follows the
        // parent's rows.
        QTest::newRow("child band after its parent")
            << band("MasterData", "MD", 0, 18, "DataSet=\"Datos\" Child=\"Hijo\"",
                    memo("[Datos.\"n\"]")) +
                   band("Child", "Hijo", 30, 18, "", memo("hijo [Line#]"))
            << QString() << QList<Table>{numbers("Datos", 2)} << QList<TemplateVariable>{}
            << QStringList{"r1|hijo 1|r2|hijo 2"} << QStringList{};

        // The detail band runs through all of its rows under each master row, and its Line# starts
        // again at 1 for every master row.
        QTest::newRow("detail rows under each master row")
            << band("MasterData", "M", 0, 18, "DataSet=\"Datos\"", memo("M[Datos.\"n\"]")) +
                   band("DetailData", "D", 30, 18, "DataSet=\"Datos2\"",
                        memo("d[Datos2.\"n\"] [Line#]"))
            << QString() << QList<Table>{numbers("Datos", 2), numbers("Datos2", 2)}
            << QList<TemplateVariable>{} << QStringList{"Mr1|dr1 1|dr2 2|Mr2|dr1 1|dr2 2"}
            << QStringList{};

        // Uno comes first in the file, but Dos has the lower Top (20 against 50), so its rows
        // print first.
        QTest::newRow("two data bands in the order of their Top")
            << band("MasterData", "Uno", 50, 18, "DataSet=\"Datos1\"", memo("uno [Datos1.\"n\"]")) +
                   band("MasterData", "Dos", 20, 18, "DataSet=\"Datos2\"",
                        memo("dos [Datos2.\"n\"]"))
            << QString() << QList<Table>{numbers("Datos1", 2), numbers("Datos2", 1)}
            << QList<TemplateVariable>{} << QStringList{"dos r1|uno r1|uno r2"} << QStringList{};

        // Only rows with an even v pass the filter, r2 and r4. The summary adds only those: 2 + 4
        // = 6.
        QTest::newRow("filter leaves rows out of print and totals")
            << band("MasterData", "MD", 0, 18,
                    "DataSet=\"Datos\" Filter=\"&lt;Datos.&quot;v&quot;&gt; mod 2 = 0\"",
                    memo("[Datos.\"n\"]")) +
                   band("ReportSummary", "S", 30, 18, "", memo("[SUM(<Datos.\"v\">,MD)]"))
            << QString() << QList<Table>{numbers("Datos", 5)} << QList<TemplateVariable>{}
            << QStringList{"r2|r4|6"} << QStringList{};

        // Row by row: "A" with 0 prints only "A"; the repeated "A" is suppressed and 2 prints; "B"
        // prints and its 0 is hidden.
        QTest::newRow("hidden zeros and suppressed repeats")
            << band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"",
                    memo("[Datos.\"c\"]", 0, 0, 50, "SuppressRepeated=\"True\"") +
                        memo("[Datos.\"v\"]", 60, 0, 50, "HideZeros=\"True\""))
            << QString() << QList<Table>{{"Datos", {"c", "v"}, {{"A", 0}, {"A", 2}, {"B", 0}}}}
            << QList<TemplateVariable>{} << QStringList{"A|2|B"} << QStringList{};

        // TotalPages# on the first page already gives 3, so the page count is known before the
        // first page is shown.
        const QString pageHeader =
            band("PageHeader", "PH", 0, 20, "", memo("Hoja [Page#] de [TotalPages#]"));
        // The page footer's SUM covers only that page's rows: 1..6 = 21, 7..12 = 57, and 13 + 14 =
        // 27.
        const QString pageFooter =
            band("PageFooter", "PF", 200, 20, "", memo("suma [SUM(<Datos.\"v\">,MD)]"));
        // Between the 20 px page header and page footer there is room for six 18 px bands. So 14
        // rows fill pages of 6, 6 and 2, with the summary after the last rows (1 + … + 14 = 105).
        QTest::newRow("page breaks, page numbers and page totals")
            << pageHeader +
                   band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"", memo("[Datos.\"v\"]")) +
                   band("ReportSummary", "S", 80, 18, "", memo("total [SUM(<Datos.\"v\">,MD)]")) +
                   pageFooter
            << kSmallPage << QList<Table>{numbers("Datos", 14)} << QList<TemplateVariable>{}
            << QStringList{"Hoja 1 de 3|1|2|3|4|5|6|suma 21", "Hoja 2 de 3|7|8|9|10|11|12|suma 57",
                           "Hoja 3 de 3|13|14|total 105|suma 27"}
            << QStringList{};

        // PrintOnFirstPage="False" leaves page 1 without its header, so the 40 px title and six
        // rows of 18 px fit (148 of 151 px). Page 2 has the header, then rows 7 and 8. The title
        // prints first on page 1 even though the page header has the lower Top.
        QTest::newRow("title before the page header; header skips the first page")
            << band("PageHeader", "PH", 0, 20, "PrintOnFirstPage=\"False\"", memo("Hoja [Page#]")) +
                   band("ReportTitle", "T", 20, 40, "", memo("Título")) +
                   band("MasterData", "MD", 80, 18, "DataSet=\"Datos\"", memo("[Datos.\"v\"]"))
            << kSmallPage << QList<Table>{numbers("Datos", 8)} << QList<TemplateVariable>{}
            << QStringList{"Título|1|2|3|4|5|6", "Hoja 2|7|8"} << QStringList{};

        // "%1" is filled in per row with an extra group-header attribute, or with nothing.
        const QString groupRows =
            band("GroupHeader", "G", 20, 18, "Condition=\"Datos.&quot;c&quot;\" %1",
                 memo("G[Datos.\"c\"]")) +
            band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
            band("GroupFooter", "GF", 60, 18, "", memo("fin[Datos.\"c\"]"));
        const Table twoGroups{
            "Datos", {"c", "n"}, {{"A", "a1"}, {"A", "a2"}, {"B", "b1"}, {"B", "b2"}, {"B", "b3"}}};
        // Eight 18 px bands fit in 151 px (8 × 18 = 144), and a ninth would need 162. GA, a1, a2,
        // finA, GB, b1, b2 and b3 fill page 1, so only finB goes over.
        QTest::newRow("a group breaks across pages")
            << groupRows.arg(QString()) << kSmallPage << QList<Table>{twoGroups}
            << QList<TemplateVariable>{} << QStringList{"GA|a1|a2|finA|GB|b1|b2|b3", "finB"}
            << QStringList{};
        // Group B needs five bands (GB, three rows, finB), but only four slots are left, so
        // KeepTogether moves the whole group to page 2.
        QTest::newRow("keep together moves the group to the next page")
            << groupRows.arg("KeepTogether=\"True\"") << kSmallPage << QList<Table>{twoGroups}
            << QList<TemplateVariable>{} << QStringList{"GA|a1|a2|finA", "GB|b1|b2|b3|finB"}
            << QStringList{};
        // On a full-size page there is room for everything, but StartNewPage still puts group B on
        // its own page. Group A is not pushed off the first page.
        QTest::newRow("each group on a new page")
            << groupRows.arg("StartNewPage=\"True\"") << QString() << QList<Table>{twoGroups}
            << QList<TemplateVariable>{} << QStringList{"GA|a1|a2|finA", "GB|b1|b2|b3|finB"}
            << QStringList{};
        // GA and rows 1 to 7 fill the eight slots. On page 2 the heading prints again before row 8
        // and the footer.
        QTest::newRow("group header printed again on the next page")
            << groupRows.arg("ReprintOnNewPage=\"True\"") << kSmallPage
            << QList<Table>{{"Datos",
                             {"c", "n"},
                             {{"A", "1"},
                              {"A", "2"},
                              {"A", "3"},
                              {"A", "4"},
                              {"A", "5"},
                              {"A", "6"},
                              {"A", "7"},
                              {"A", "8"}}}}
            << QList<TemplateVariable>{} << QStringList{"GA|1|2|3|4|5|6|7", "GA|8|finA"}
            << QStringList{};

        // A heading never ends a page: it goes over with the first row under it,
        // and a last row goes over with the totals that close its group.
        QTest::newRow("a group heading moves to the next page with its first row")
            << groupRows.arg(QString()) << kSmallPage
            << QList<Table>{{"Datos",
                             {"c", "n"},
                             {{"A", "a1"},
                              {"A", "a2"},
                              {"A", "a3"},
                              {"A", "a4"},
                              {"A", "a5"},
                              {"B", "b1"},
                              {"B", "b2"}}}}
            << QList<TemplateVariable>{} << QStringList{"GA|a1|a2|a3|a4|a5|finA", "GB|b1|b2|finB"}
            << QStringList{};
        // Moved over, it would show the number of the page it left.
        QTest::newRow("a heading that shows its page number stays")
            << band("GroupHeader", "G", 20, 18, "Condition=\"Datos.&quot;c&quot;\"",
                    memo("G[Datos.\"c\"] p[IIF(<Page#> > 0, <Page#>, 0)]")) +
                   band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("GroupFooter", "GF", 60, 18, "", memo("fin[Datos.\"c\"]"))
            << kSmallPage
            << QList<Table>{{"Datos",
                             {"c", "n"},
                             {{"A", "a1"},
                              {"A", "a2"},
                              {"A", "a3"},
                              {"A", "a4"},
                              {"A", "a5"},
                              {"B", "b1"}}}}
            << QList<TemplateVariable>{}
            << QStringList{"GA p1|a1|a2|a3|a4|a5|finA|GB p1", "b1|finB"} << QStringList{};
        // EX, GA, a1, a2, finA and finX take six slots. EY and GB would fit in the last two, but
        // b1 would not, and a heading may not end a page, so both headings go over with b1.
        QTest::newRow("nested headings move together")
            << band("GroupHeader", "E", 10, 18, "Condition=\"Datos.&quot;e&quot;\"",
                    memo("E[Datos.\"e\"]")) +
                   band("GroupHeader", "G", 20, 18, "Condition=\"Datos.&quot;c&quot;\"",
                        memo("G[Datos.\"c\"]")) +
                   band("MasterData", "MD", 40, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                   band("GroupFooter", "GF", 60, 18, "", memo("fin[Datos.\"c\"]")) +
                   band("GroupFooter", "EF", 70, 18, "", memo("fin[Datos.\"e\"]"))
            << kSmallPage
            << QList<Table>{{"Datos",
                             {"e", "c", "n"},
                             {{"X", "A", "a1"}, {"X", "A", "a2"}, {"Y", "B", "b1"}}}}
            << QList<TemplateVariable>{}
            << QStringList{"EX|GA|a1|a2|finA|finX", "EY|GB|b1|finB|finY"} << QStringList{};
        // Six rows and their heading fill the page above its footer: the last
        // row goes over with the total, under the heading printed again, and
        // the page totals follow it.
        QTest::newRow("a reprinted heading comes with the last row and its total")
            << groupRows.arg("ReprintOnNewPage=\"True\"") +
                   band("PageFooter", "PF", 200, 20, "", memo("suma [SUM(<Datos.\"v\">,MD)]"))
            << kSmallPage
            << QList<Table>{{"Datos",
                             {"c", "n", "v"},
                             {{"A", "1", 1},
                              {"A", "2", 2},
                              {"A", "3", 3},
                              {"A", "4", 4},
                              {"A", "5", 5},
                              {"A", "6", 6}}}}
            << QList<TemplateVariable>{} << QStringList{"GA|1|2|3|4|5|suma 15", "GA|6|finA|suma 6"}
            << QStringList{};
        // Page 1 holds GA, a1 to a4 and finA. GB and b1 would fit in slots 7 and 8, but finB would
        // not, and a last row goes over with its total. So GB, b1 and finB all move to page 2,
        // where group C follows.
        QTest::newRow("a reprinted heading comes with its only row and its total")
            << groupRows.arg("ReprintOnNewPage=\"True\"") << kSmallPage
            << QList<Table>{{"Datos",
                             {"c", "n"},
                             {{"A", "a1"},
                              {"A", "a2"},
                              {"A", "a3"},
                              {"A", "a4"},
                              {"B", "b1"},
                              {"C", "c1"}}}}
            << QList<TemplateVariable>{}
            << QStringList{"GA|a1|a2|a3|a4|finA", "GB|b1|finB|GC|c1|finC"} << QStringList{};

        // The subreport points to Page2, which `layouts` appends only for rows whose tag starts
        // with "subreport". That page's rows print inside the summary band, after the title.
        QTest::newRow("subreport prints another page in place")
            << band("ReportTitle", "T", 0, 18, "", memo("T")) +
                   band("ReportSummary", "S", 40, 30, "",
                        "<TfrxSubreport Name=\"Sub\" Left=\"20\" Top=\"5\" Page=\"Page2\"/>")
            << QString() << QList<Table>{numbers("Datos2", 2)} << QList<TemplateVariable>{}
            << QStringList{"T|s r1|s r2"} << QStringList{};
    }
    void layouts()
    {
        QFETCH(QString, bands);
        QFETCH(QString, pageAttrs);
        QFETCH(QList<Table>, tables);
        QFETCH(QList<TemplateVariable>, variables);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, log);
        // The test support builds a complete template around the bands, with the extra page
        // attributes.
        QByteArray xml = ReportTest::report(bands, pageAttrs);
        // Only the subreport row needs a second page. It is inserted before the closing tags, so
        // the template stays well formed.
        if (QByteArray(QTest::currentDataTag()).startsWith("subreport"))
            xml.replace(
                "</TfrxReportPage></TfrxReport>",
                "</TfrxReportPage><TfrxReportPage Name=\"Page2\">" +
                    band("MasterData", "SD", 0, 18, "DataSet=\"Datos2\"", memo("s [Datos2.\"n\"]"))
                        .toUtf8() +
                    "</TfrxReportPage></TfrxReport>");
        Run run(xml, tables, variables);
        // A run that fails outright has an error text, so that text must be empty before pages and
        // log are compared.
        QCOMPARE(run.error, QString());
        QCOMPARE(run.pages(), pages);
        QCOMPARE(run.logLines(), log);
    }

    // A variable's value may name other variables: however a template chains
    // them, the report prints, the variable at fault shows as an error and the
    // log says why.
    void variablesHaveLimits_data()
    {
        QTest::addColumn<QList<TemplateVariable>>("variables");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("log");
        // Every variable built here is in the ZUNT category.
        const auto var = [](const QString &name, const QString &value) {
            return TemplateVariable{QStringLiteral("ZUNT"), name, value};
        };
        // For example, v(3) gives "v3", and v(3, "d") gives "d3".
        const auto v = [](int i, const char *prefix = "v") {
            return QLatin1String(prefix) + QString::number(i);
        };
        // Wrapped in angle brackets, the name becomes a reference to that variable inside an
        // expression.
        const auto ref = [&v](int i, const char *prefix = "v") {
            return QLatin1Char('<') + v(i, prefix) + QLatin1Char('>');
        };
        // From `first` on, each variable is the one before it twice.
        const auto doubling = [&](const QString &first, int count, const char *prefix = "v") {
            // Each variable adds the one before it to itself, so vN holds 2^N copies of `first`.
            // This is cheap to write but grows quickly to evaluate.
            QList<TemplateVariable> vars{var(v(0, prefix), first)};
            for (int i = 1; i <= count; ++i)
                vars.append(var(v(i, prefix),
                                ref(i - 1, prefix) + QStringLiteral(" + ") + ref(i - 1, prefix)));
            return vars;
        };

        // Each vi refers to v(i+1), and only v20000 is a constant. Reaching it from v0 takes
        // 20,000 levels, past the 2000 limit, so v0 shows an error. v19990 is ten levels from the
        // constant and prints 1.
        QList<TemplateVariable> chain;
        for (int i = 0; i < 20000; ++i)
            chain.append(var(v(i), ref(i + 1)));
        chain.append(var(v(20000), QStringLiteral("1")));
        QTest::newRow("20,000 chained variables")
            << chain << "[v0]|[v19990]"
            << "¿v0?|1"
            << QStringList{"error: la variable v0 anida variables a más de 2000 niveles; se "
                           "muestra como error"};

        // v40 would need more than 10000 evaluations, so it and the Length of it show as the
        // marker. v3 is 'ab' doubled three times, 8 copies, and is well within the limit. 4096
        // characters doubled eight times is exactly 1,048,576 and is allowed; a ninth doubling
        // passes the limit.
        QTest::newRow("40 doubling variables")
            << doubling("'ab'", 40) << "[Length(<v40>)] [v3]"
            << QStringLiteral("¿v40? ") + QStringLiteral("ab").repeated(8)
            << QStringList{"error: la variable v40 necesita calcular más de 10000 variables; se "
                           "muestra como error"};

        // 4,096 characters doubled nine times pass a million long before the
        // work is much.
        QTest::newRow("a text past a million characters")
            << doubling(QLatin1Char('\'') + QString(4096, QLatin1Char('x')) + QLatin1Char('\''), 9)
            << "[Length(<v8>)]|[v9]|[Length(<v9> + '')]"
            << "1048576|¿v9?|¿v9?"
            << QStringList{"error: el valor de la variable v9 pasa de 1048576 caracteres; se "
                           "muestra como error"};

        // v0 to v59 each add 1 to the next, and v60 takes Base = 100 through IIF. So v0 = 100 + 60
        // = 160 and v30 = 130. Separately, d10 = 3 × 2¹⁰ = 3072, and nothing is logged.
        QList<TemplateVariable> moderate;
        for (int i = 0; i < 60; ++i)
            moderate.append(var(v(i), ref(i + 1) + QStringLiteral(" + 1")));
        moderate.append(var(v(60), QStringLiteral("IIF(<Base> > 0, <Base>, 0)")));
        moderate.append(var(QStringLiteral("Base"), QStringLiteral("100")));
        QTest::newRow("60 chained variables and ten doublings still add up")
            << moderate + doubling("3", 10, "d") << "[v0] [v30] [d10]"
            << "160 130 3072" << QStringList{};
    }
    void variablesHaveLimits()
    {
        QFETCH(QList<TemplateVariable>, variables);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(QStringList, log);
        QString memos;
        // Each '|' part becomes its own memo. It is placed 20 px below the last by counting the
        // memos already built: 0, 20, 40 and so on.
        for (const QString &part : text.split(QLatin1Char('|')))
            memos += memo(part, 0, 20 * memos.count(QStringLiteral("<TfrxMemoView")), 600);
        // The 200 px title has room for ten stacked memos. The printed texts are compared as page
        // 0's texts joined by '|'.
        Run run(ReportTest::report(band("ReportTitle", "T", 0, 200, "", memos)), {}, variables);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.page(0), printed);
        QCOMPARE(run.logLines(), log);
    }

    // A stretching memo makes its band taller, pushes what stands below it
    // down and takes max-height neighbours down with it.
    void stretchingMemoGrowsItsBand()
    {
        const QString longText =
            QStringLiteral("uno dos tres cuatro cinco seis siete ocho nueve diez once doce");
        // The first memo grows to fit its text, "junto" stretches to the band's new height, and
        // "debajo" sits 20 px down, under the first memo.
        const QString bands =
            band("MasterData", "MD", 0, 40, "DataSet=\"Datos\" Stretched=\"True\"",
                 memo("[Datos.\"t\"]", 0, 0, 80, "StretchMode=\"smActualHeight\"") +
                     memo("junto", 100, 0, 50, "StretchMode=\"smMaxHeight\" Frame.Typ=\"15\"") +
                     memo("debajo", 0, 20, 80)) +
            band("ReportSummary", "S", 60, 18, "", memo("fin"));
        // Two rows: the long text, which wraps, and "corto", which should leave the band at its
        // own 40 px.
        Run run(ReportTest::report(bands), {{"Datos", {"t"}, {{longText}, {"corto"}}}});
        QCOMPARE(run.error, QString());
        const QList<PageItem> &items = run.doc.pages.first().items;
        // That is three memos for each of the two rows plus the summary's "fin": 3 + 3 + 1 = 7.
        QCOMPARE(items.size(), 7);
        const TextLook &look = run.doc.textLooks[items[0].look];
        // The wrap marker is inserted at each break, so n markers mean n + 1 lines.
        const int lines = static_cast<int>(items[0].text.count(kWrapBreak)) + 1;
        QVERIFY(lines >= 4);
        // The height is the number of lines times the line height, less one spacing after the last
        // line, plus the gap above and below. For example, with 4 lines it is 4 × lineHeight −
        // lineSpacing + 2 × gapY.
        const double grown = lines * look.lineHeight - look.lineSpacing + 2 * look.gapY;
        const double top = items[0].rect.top();
        QCOMPARE(items[0].rect.height(), grown);
        // "debajo" moves down by the growth; "junto" reaches the band's bottom.
        QCOMPARE(items[2].rect.top() - top, 20 + (grown - 18));
        QCOMPARE(items[1].rect.bottom(), items[2].rect.bottom());
        // The next row starts below the grown band; a short row keeps its height.
        QCOMPARE(items[3].rect.top() - top, items[2].rect.bottom() - top);
        // Item 3 is the short row's first memo and item 6 is "fin", so 40 px between them means
        // the short row kept its band height.
        QCOMPARE(items[6].rect.top() - items[3].rect.top(), 40.0);
        // The page text gives back the field as it was, without the wrap markers that split it.
        QCOMPARE(run.doc.pageTexts(0).first(), longText);
    }

    // A memo taller than a whole page carries on over the next pages, every
    // line printed once and in order.
    void memoTallerThanAPageSplits()
    {
        QStringList words;
        for (int i = 1; i <= 60; ++i)
            words.append(QStringLiteral("línea%1").arg(i));
        const QString bands =
            band("MasterData", "MD", 0, 18, "DataSet=\"Datos\" Stretched=\"True\"",
                 memo("[Datos.\"t\"]", 0, 0, 80, "StretchMode=\"smActualHeight\""));
        // One row carries all 60 lines, joined by newlines, on the 60 mm paper.
        Run run(ReportTest::report(bands, kSmallPage),
                {{"Datos", {"t"}, {{words.join(QLatin1Char('\n'))}}}});
        QVERIFY(run.doc.pageCount() >= 5);
        QStringList printed;
        for (int p = 0; p < run.doc.pageCount(); ++p) {
            for (const PageItem &item : run.doc.pages[p].items) {
                // The bottom of every item must stay above the paper's height less the 10 mm
                // margin, with half a pixel allowed for rounding.
                QVERIFY(item.rect.bottom() <= 60 * kPixelsPerMm - 10 * kPixelsPerMm + 0.5);
                // The lines are collected page by page and in order. If any were repeated or lost
                // at a page break, the lists would differ.
                printed += item.text.split(QLatin1Char('\n'));
            }
        }
        QCOMPARE(printed, words);
    }

    // A row taller than a page starts under its heading: below a heading at the
    // top of a page, or on the next page with a heading moved over to it.
    void headingAboveARowTallerThanAPage_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("headed"); // pages that begin with a heading
        QTest::newRow("heading at the top") << QStringList{"B"} << QStringList{"GB|línea1"};
        QTest::newRow("heading moved over")
            << QStringList{"A", "B"} << QStringList{"GA|A", "GB|línea1"};
    }
    void headingAboveARowTallerThanAPage()
    {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, headed);
        QStringList words;
        for (int i = 1; i <= 12; ++i)
            words.append(QStringLiteral("línea%1").arg(i));
        Table t{"Datos", {"c", "t"}, {}};
        // Only group B's row gets the twelve-line text; any other group's row is just its own
        // name.
        for (const QString &g : groups)
            t.rows.append({g, g == QLatin1String("B") ? words.join(QLatin1Char('\n')) : g});
        const QString bands =
            band("GroupHeader", "G", 0, 18, "Condition=\"Datos.&quot;c&quot;\"",
                 memo("G[Datos.\"c\"]")) +
            band("MasterData", "MD", 20, 18, "DataSet=\"Datos\" Stretched=\"True\"",
                 memo("[Datos.\"t\"]", 0, 0, 80, "StretchMode=\"smActualHeight\""));
        Run run(ReportTest::report(bands, kSmallPage), {t});
        QStringList printed;
        QStringList begins;
        for (int p = 0; p < run.doc.pageCount(); ++p) {
            const QStringList texts = run.doc.pageTexts(p);
            // A page counts as headed when it has more than one text and the first is a heading.
            // It is recorded as the heading plus the first line of the text after it.
            if (texts.size() > 1 && texts.first().startsWith(QLatin1Char('G')))
                begins.append(texts[0] + QLatin1Char('|') +
                              texts[1].section(QLatin1Char('\n'), 0, 0));
            for (const QString &text : texts)
                printed += text.split(QLatin1Char('\n'));
        }
        QCOMPARE(begins, headed);
        QStringList expected;
        // Every heading must appear once, before its row's lines, whichever page it ended up on.
        for (const QString &g : groups)
            expected += QStringList{QLatin1Char('G') + g} +
                        (g == QLatin1String("B") ? words : QStringList{g});
        QCOMPARE(printed, expected);
    }

    void pictureFitsItsBox_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QRectF>("expected"); // relative to the object's corner
        // The box is 90 × 90 and the image 30 × 20, a 3:2 shape. Kept in shape, it is scaled to 90
        // × 60. Centred, it drops by (90 − 60) / 2 = 15. Without KeepAspectRatio it fills 90 × 90,
        // and without stretching it keeps 30 × 20.
        QTest::newRow("stretched, keeping its shape") << "" << QRectF(0, 0, 90, 60);
        QTest::newRow("centred") << "Center=\"True\"" << QRectF(0, 15, 90, 60);
        QTest::newRow("filling the box") << "KeepAspectRatio=\"False\"" << QRectF(0, 0, 90, 90);
        QTest::newRow("natural size") << "Stretched=\"False\"" << QRectF(0, 0, 30, 20);
    }
    void pictureFitsItsBox()
    {
        QFETCH(QString, attrs);
        QFETCH(QRectF, expected);
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        // The PNG bytes go after a class-name header and are written as hex, which is the form the
        // picture attribute is read in.
        const QString hex = QString::fromLatin1((QByteArray("\x09TPngImage") + png).toHex());
        const QString picture =
            QStringLiteral("<TfrxPictureView Left=\"10\" Top=\"5\" Width=\"90\" Height=\"90\" %1 "
                           "Picture.PropData=\"%2\"/>")
                .arg(attrs, hex);
        Run run(ReportTest::report(band("ReportTitle", "T", 0, 100, "", picture)), {});
        QCOMPARE(run.doc.images.size(), 1);
        const PageItem &item = run.doc.pages.first().items.first();
        QCOMPARE(static_cast<int>(item.kind), static_cast<int>(PageItem::Kind::Image));
        // The object sits at the 10 mm page margin, plus its own Left of 10 and Top of 5, in a
        // band at Top 0.
        const QPointF corner(10 * kPixelsPerMm + 10, 10 * kPixelsPerMm + 5);
        QCOMPARE(item.rect.translated(-corner), expected);
    }

    void chartKindFollowsAVariable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("pie") << "1" << 1 << QStringList{};
        QTest::newRow("points") << "4" << 4 << QStringList{};
        QTest::newRow("out of range draws bars")
            << "9" << 3
            << QStringList{
                   "error: G: la clase de gráfica «9» no es 1, 2, 3 ni 4; se dibuja de barras"};
    }
    void chartKindFollowsAVariable()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        QFETCH(QStringList, log);
        // Y is v × 10 and is sorted descending. TopN = 2 keeps r4 (40) and r3 (30) and sums the
        // rest into "Resto" (10 + 20 = 30). The chart kind comes from a variable.
        const QString chart =
            "<TfrxChartView Name=\"G\" Width=\"400\" Height=\"200\" "
            "ChartKind=\"[&lt;Imprime.Grafica&gt;]\"><SeriesData>"
            "<item DataType=\"dtDBData\" DataSet=\"Datos\" XSource=\"Datos.&quot;n&quot;\" "
            "YSource=\"&lt;Datos.&quot;v&quot;&gt; * 10\" SortOrder=\"soDescending\" TopN=\"2\" "
            "TopNCaption=\"Resto\"/></SeriesData></TfrxChartView>";
        Run run(ReportTest::report(
                    band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"", memo("[Datos.\"n\"]")) +
                    band("ReportSummary", "S", 40, 220, "", chart)),
                {numbers("Datos", 4)}, {{"ZUNT", "Imprime.Grafica", kind}});
        // Whatever the kind, the series data is the same; only the kind and the log change.
        QCOMPARE(run.doc.charts.size(), 1);
        const ChartData &c = run.doc.charts.first();
        QCOMPARE(static_cast<int>(c.kind), expected);
        QCOMPARE(c.series.first().labels, (QStringList{"r4", "r3", "Resto"}));
        QCOMPARE(c.series.first().values, (QList<double>{40, 30, 30}));
        QCOMPARE(run.logLines(), log);
    }

    // Axis titles and the legend switch come from the chart's settings; a
    // chart without them keeps its legend and has no titles.
    void chartAxisTitlesAndLegend_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("xTitle");
        QTest::addColumn<QString>("yTitle");
        QTest::addColumn<bool>("legend");
        QTest::newRow("titles") << "BottomAxis.Title.Caption=\"Mes\" "
                                   "LeftAxis.Title.Caption=\"Días\""
                                << "Mes"
                                << "Días" << true;
        QTest::newRow("no legend") << "Legend.Visible=\"False\""
                                   << ""
                                   << "" << false;
    }
    void chartAxisTitlesAndLegend()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, xTitle);
        QFETCH(QString, yTitle);
        QFETCH(bool, legend);
        const QString chart = "<TfrxChartView Name=\"G\" Width=\"400\" Height=\"200\" " + attrs +
                              "><SeriesData><item DataType=\"dtDBData\" DataSet=\"Datos\" "
                              "XSource=\"Datos.&quot;n&quot;\" YSource=\"Datos.&quot;v&quot;\" "
                              "Title=\"Valor\"/></SeriesData></TfrxChartView>";
        Run run(ReportTest::report(band("ReportSummary", "S", 0, 220, "", chart)),
                {numbers("Datos", 3)});
        QCOMPARE(run.logLines(), QStringList{});
        QCOMPARE(run.doc.charts.size(), 1);
        const ChartData &c = run.doc.charts.first();
        QCOMPARE(c.xTitle, xTitle);
        QCOMPARE(c.yTitle, yTitle);
        QCOMPARE(c.legend, legend);
        QCOMPARE(c.series.first().name, QStringLiteral("Valor"));
        // What the template says is what the designer writes back.
        LoadLog log;
        // The loaded template is written back to XML and read again, to show that the titles and
        // the legend switch survive the round trip.
        const Result<ReportTemplate> again = readTemplateData(templateToXml(run.tmpl), log);
        QVERIFY(again.ok());
        // The chart is the only object of the only band, so it is first in both lists.
        const ReportObject &o = again->pages.first().bands.first().objects.first();
        QCOMPARE(o.chartXTitle, xTitle);
        QCOMPARE(o.chartYTitle, yTitle);
        QCOMPARE(o.chartLegend, legend);
    }

    // The variables PaperSize and Orientation choose the paper over the
    // template's (A4 portrait here); 256 keeps the template's own.
    void paperFollowsAVariable_data()
    {
        QTest::addColumn<QList<TemplateVariable>>("variables");
        QTest::addColumn<QSizeF>("millimetres");
        QTest::addColumn<QStringList>("log");
        const QSizeF a4(210, 297);
        QTest::newRow("none") << QList<TemplateVariable>{} << a4 << QStringList{};
        // '256' is given as quoted text but is still read as that code, and it keeps the
        // template's A4.
        QTest::newRow("256: the template's")
            << QList<TemplateVariable>{{"ZUNT", "PaperSize", "'256'"}} << a4 << QStringList{};
        QTest::newRow("letter by code") << QList<TemplateVariable>{{"ZUNT", "PaperSize", "1"}}
                                        << QSizeF(215.9, 279.4) << QStringList{};
        // Landscape swaps the paper's sides, so 215.9 × 355.6 mm becomes 355.6 × 215.9 mm.
        QTest::newRow("legal by name, landscape")
            << QList<TemplateVariable>{{"ZUNT", "PaperSize", "'Oficio'"},
                                       {"ZUNT", "Orientation", "'poLandscape'"}}
            << QSizeF(355.6, 215.9) << QStringList{};
        QTest::newRow("the template's paper turned")
            << QList<TemplateVariable>{{"ZUNT", "Orientation", "'Horizontal'"}} << QSizeF(297, 210)
            << QStringList{};
        QTest::newRow("unknown values are noted")
            << QList<TemplateVariable>{{"ZUNT", "PaperSize", "'B9'"},
                                       {"ZUNT", "Orientation", "'de lado'"}}
            << a4
            << QStringList{
                   "nota: el tamaño de papel «B9» no se conoce; se usa el de la plantilla",
                   "nota: la orientación «de lado» no se conoce; se usa la de la plantilla"};
    }
    void paperFollowsAVariable()
    {
        QFETCH(QList<TemplateVariable>, variables);
        QFETCH(QSizeF, millimetres);
        QFETCH(QStringList, log);
        // Two pages: the paper holds on every one; rows below the margins.
        Run run(ReportTest::report(
                    band("MasterData", "MD", 0, 500, "DataSet=\"Datos\"", memo("[Datos.\"n\"]"))),
                {numbers("Datos", 3)}, variables);
        QCOMPARE(run.logLines(), log);
        // Each row's band is 500 px tall, so the three rows need more than one page. The paper
        // size is then checked on every page.
        QVERIFY(run.doc.pageCount() >= 2);
        for (const PreparedPage &page : run.doc.pages) {
            // Page sizes are in pixels. They are compared in tenths of a millimetre after
            // rounding, so the pixel conversion does not fail the check.
            QCOMPARE(qRound(page.width / kPixelsPerMm * 10), qRound(millimetres.width() * 10));
            QCOMPARE(qRound(page.height / kPixelsPerMm * 10), qRound(millimetres.height() * 10));
        }
        const PageItem &first = run.doc.pages.first().items.first();
        // Whatever the paper or its orientation, the first item starts at the 10 mm margins.
        QCOMPARE(first.rect.topLeft(), QPointF(10 * kPixelsPerMm, 10 * kPixelsPerMm));
    }

    // Highlight: where its condition holds, the memo takes the highlight's
    // font colour, style and fill; elsewhere its own look.
    void highlightChangesTheLook()
    {
        // In these colour numbers red is the lowest byte, so 255 is pure red and 13421823
        // (0xCCCCFF) is red 255, green 204, blue 204. Style 3 is checked below as bold plus
        // italic. The condition v > 1 holds only for Carla (1234.5).
        const QString cell =
            memo("[Datos.\"v\"]", 0, 0, 100,
                 "Color=\"16777215\" Highlight.Condition=\"&lt;Datos.&quot;v&quot;&gt; "
                 "&gt; 1\" Highlight.Font.Color=\"255\" Highlight.Font.Style=\"3\" "
                 "Highlight.Color=\"13421823\"");
        Run run(ReportTest::report(band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"", cell)),
                {people()});
        QCOMPARE(run.logLines(), QStringList{});
        const QList<PageItem> &items = run.doc.pages.first().items;
        QCOMPARE(items.size(), 3);
        // Only the third row, Carla, passes the condition. The first two keep the memo's black
        // text on a white fill.
        const QList<bool> marked{false, false, true};
        for (int i = 0; i < 3; ++i) {
            const TextLook &look = run.doc.textLooks[items[i].look];
            const BoxLook &box = run.doc.boxLooks[items[i].box];
            QCOMPARE(look.color, marked[i] ? QColor(255, 0, 0) : QColor(Qt::black));
            QCOMPARE(look.font.bold(), marked[i]);
            QCOMPARE(look.font.italic(), marked[i]);
            QCOMPARE(box.fill, marked[i] ? QColor(255, 204, 204) : QColor(Qt::white));
        }
    }

    // Rotated memos keep their box; a quarter turn wraps along its height.
    void rotatedTextTurnsInItsBox_data()
    {
        // The box is 60 px wide and 200 px tall. Level or upside-down text wraps within 60 px,
        // while at 90 or 270 degrees it runs along 200 px and does not wrap.
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("text");
        const QString words = QStringLiteral("uno dos tres");
        QTest::newRow("level: wraps in 60 px of width")
            << 0 << 0 << QStringLiteral("uno dos%1tres").arg(kWrapBreak);
        QTest::newRow("90: runs along 200 px") << 90 << int(PageItem::Rotate90) << words;
        QTest::newRow("180") << 180 << int(PageItem::Rotate180)
                             << QStringLiteral("uno dos%1tres").arg(kWrapBreak);
        QTest::newRow("270") << 270 << int(PageItem::Rotate270) << words;
    }
    void rotatedTextTurnsInItsBox()
    {
        QFETCH(int, rotation);
        QFETCH(int, flag);
        QFETCH(QString, text);
        const QString cell = QStringLiteral("<TfrxMemoView Name=\"R\" Width=\"60\" Height=\"200\" "
                                            "Font.Name=\"Arial\" Font.Height=\"-13\" "
                                            "Rotation=\"%1\" Text=\"uno dos tres\"/>")
                                 .arg(rotation);
        Run run(ReportTest::report(band("ReportTitle", "T", 0, 200, "", cell)), {});
        QCOMPARE(run.logLines(), QStringList{});
        const PageItem &item = run.doc.pages.first().items.first();
        QCOMPARE(item.flags & (PageItem::Rotate90 | PageItem::Rotate180 | PageItem::Rotate270),
                 flag);
        QCOMPARE(item.text, text);
        // In every rotation the item keeps the memo's own box size; only the flag and the wrapping
        // change.
        QCOMPARE(item.rect.size(), QSizeF(60, 200));
    }

    // A source that never ends, or a template that asks for endless pages,
    // stops at the page limit with a message instead of filling the memory.
    void endlessDataStopsAtThePageLimit()
    {
        const QByteArray xml = ReportTest::report(
            band("MasterData", "MD", 0, 18, "DataSet=\"Datos\"", memo("x")), kSmallPage);
        LoadLog log;
        const Result<ReportTemplate> t = readTemplateData(xml, log);
        DataSetCallbacks cb;
        // The cursor callbacks do nothing and `eof` never turns true. With `value` always
        // returning 1, the data set never ends.
        cb.first = [] {};
        cb.next = [] {};
        cb.prior = [] {};
        cb.eof = [] { return false; };
        cb.value = [](const QString &) { return QVariant(1); };
        ReportDataSet ds(QStringLiteral("Datos"), {QStringLiteral("n")}, cb);
        // The template is prepared directly with the endless data set, and nothing in it limits
        // the rows. The page limit is what ends the run, leaving one logged error.
        const PreparedReport doc = prepareReport(*t, {&ds}, {}, log, QDateTime::currentDateTime());
        QCOMPARE(doc.pageCount(), kMaxReportPages);
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("error: el reporte pasa de %1 páginas; se detuvo ahí")
                                 .arg(kMaxReportPages)});
    }
};

// A full application object is created, since the layout measures text with fonts and handles
// images.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
