/*
 * Shows, designs or exports a report: each entry point runs start to find the template and decide
 * on the designer, makes a report manager, binds the data sets, then runs loadAndPass to load the
 * template and pass the variables, and ends with finish, which clears the data sets and destroys
 * the manager. Data reaches the report through SetUserDataSet callbacks. A query source forwards
 * navigation to the query object, and a table source moves a cursor over its own copy of the rows.
 * Each field name carries its column's position as ".NNN", so columns with the same name stay
 * apart. LoteFastReports reads a template once and prepares many reports from it for one PDF.
 */
#include "output/report/GeneraFastReports.h"

#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/TSQLQuery.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString kNoData = QStringLiteral("No paso datos a imprimir");
const QString kNoDataTitle = QStringLiteral("Proceso cancelado");

// The column a field stands for: its position when the column there carries
// the field's name (so that two columns of the same name each show their
// own values), otherwise the first column of that name.
struct FieldKey
{
    QString name;
    int position = 0;
};

FieldKey fieldKey(const QString &field)
{
    FieldKey key;
    // "nombre.002" gives the name "nombre" (all but the last four characters) and position 2.
    key.name = field.left(std::max<qsizetype>(0, field.size() - 4));
    bool ok = false;
    const int pos = field.right(3).toInt(&ok);
    // The position counts only when a point comes right before the three digits; otherwise it is
    // 0, which sends the lookup to the name.
    key.position = ok && field.size() > 4 && field[field.size() - 4] == QLatin1Char('.') ? pos : 0;
    return key;
}

void bindQuery(frReportManager &oFr, TSQLQuery *q, const QString &name)
{
    oFr.SetUserDataSet(
        name, reportFieldList(q->FieldNames()), [q] { q->GoTop(); }, [q] { q->Skip(1); },
        [q] { q->Skip(-1); }, [q] { return q->Eof(); },
        [q](const QString &field) -> QVariant {
            const FieldKey key = fieldKey(field);
            // Query positions are 1-based here. The position is used only when that column really
            // carries the field's name; otherwise the field is looked up by name.
            if (key.position >= 1 && key.position <= q->FieldCount() &&
                q->FieldName(key.position).compare(key.name, Qt::CaseInsensitive) == 0)
                return q->FieldGet(key.position);
            return q->FieldGet(key.name);
        });
}

void bindTable(frReportManager &oFr, const ReportSource &source, const QString &name)
{
    struct State
    {
        QStringList columns;
        RowSet rows;
        qsizetype position = 0;
    };
    // The five callbacks share one State through the shared pointer, so they all move and read the
    // same cursor, and the State lives on after this function returns.
    auto s = std::make_shared<State>(State{source.columns(), source.rows(), 0});
    // Next stops at rows.size(), which is the end position Eof reports, and prior stops at 0, so
    // the cursor stays within 0..size.
    oFr.SetUserDataSet(
        name, reportFieldList(s->columns), [s] { s->position = 0; },
        [s] { s->position = std::min(s->position + 1, s->rows.size()); },
        [s] { s->position = std::max<qsizetype>(s->position - 1, 0); },
        [s] { return s->position >= s->rows.size(); },
        [s](const QString &field) -> QVariant {
            // At the end position there is no row to read, so the field is empty.
            if (s->position >= s->rows.size())
                return QVariant();
            const FieldKey key = fieldKey(field);
            const Row &row = s->rows[s->position];
            // Columns are 0-based here: position 2 checks columns[1] and reads row.value(1).
            if (key.position >= 1 && key.position <= s->columns.size() &&
                s->columns[key.position - 1].compare(key.name, Qt::CaseInsensitive) == 0)
                return row.value(key.position - 1);
            // Falls back to the first column whose name matches, ignoring letter case.
            for (qsizetype i = 0; i < s->columns.size(); ++i) {
                if (s->columns[i].compare(key.name, Qt::CaseInsensitive) == 0)
                    return row.value(i);
            }
            return QVariant();
        });
}

bool hasData(const ReportRecordSet &data)
{
    // Holding nothing, or a source holding nothing, counts as no data. A list of pairs always
    // counts, even an empty one.
    if (std::holds_alternative<std::monostate>(data))
        return false;
    if (const auto *source = std::get_if<ReportSource>(&data))
        return !source->isNothing();
    return true;
}

// Steps shared by the three entry points: the template, and whether to design.
struct Start
{
    bool go = false;
    bool design = false;
    bool exists = false;
    QString path;
};

// go is false only when the template is missing and the user declines to create one. A missing
// template that the user accepts forces the designer, because there is nothing to preview.
Start start(const QString &cFileReport, bool lActivaDesign)
{
    Start s;
    s.path = reportTemplatePath(cFileReport);
    s.exists = QFileInfo(s.path).isFile();
    if (!s.exists) {
        if (!MsgYesNo(QStringLiteral("¿ No Existe el reporte, desea crear uno nuevo ?"),
                      QStringLiteral("Seleccione"))) {
            MsgStop(QStringLiteral("Proceso Cancelado"), QStringLiteral("Atencion"));
            return s;
        }
        s.design = true;
    }
    if (lActivaDesign)
        s.design = true;
    s.go = true;
    return s;
}

// Loads the template and passes the variables. A template that cannot be
// read is shown rather than previewed as an empty report.
bool loadAndPass(frReportManager &oFr, const Start &s, const ReportVariables &aVariables)
{
    oFr.setFileName(s.path);
    // A missing template is not loaded, and the designer starts empty under s.path. A failed load
    // stops the process only when no designer is wanted.
    if (s.exists && !oFr.LoadFromFile(s.path)) {
        if (!s.design) {
            MsgStop(oFr.lastError().message + QStringLiteral("\n") + oFr.lastError().detail,
                    QStringLiteral("Atención!!!"));
            return false;
        }
        // After a failed load in design mode, the template path is set again and the designer
        // opens on it.
        oFr.setFileName(s.path);
    }
    for (const ReportVariable &v : aVariables)
        oFr.AddVariable(v.category, v.name, v.value);
    return true;
}

void finish(frReportManager &oFr)
{
    // The data sets are cleared before the manager is destroyed.
    oFr.ClearDataSets();
    oFr.DestroyFR();
}

} // namespace

QString reportFieldList(const QStringList &columnNames)
{
    QString list;
    for (int i = 0; i < columnNames.size(); ++i)
        list += columnNames[i] + QLatin1Char('.') +
                QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + QLatin1Char(';');
    return list;
}

QString reportTemplatePath(const QString &cFileReport)
{
    return Paths::resolve(QStringLiteral("FReports\\") + cFileReport);
}

void AssignArrayDataSourceMultiple(frReportManager &oFr, const ReportSource &source,
                                   const QString &name)
{
    // A query takes precedence over table rows. A source holding nothing binds no data set.
    if (source.query())
        bindQuery(oFr, source.query(), name);
    else if (source.isTable())
        bindTable(oFr, source, name);
}

void AssignArrayDataSource(frReportManager &oFr, const ReportDataPairs &pairs)
{
    for (const ReportDataPair &pair : pairs)
        AssignArrayDataSourceMultiple(oFr, pair.source, pair.name);
}

void AssignDataSource(frReportManager &oFr, const ReportRecordSet &data)
{
    // Holding nothing binds nothing, and no message is shown here.
    if (const auto *pairs = std::get_if<ReportDataPairs>(&data))
        AssignArrayDataSource(oFr, *pairs);
    else if (const auto *source = std::get_if<ReportSource>(&data))
        AssignArrayDataSourceMultiple(oFr, *source, QStringLiteral("Datos"));
}

// Binds the pairs of aData, or else the record set; with neither there is
// nothing to print, which the user is told.
static bool bindData(frReportManager &oFr, const std::optional<ReportDataPairs> &aData,
                     const ReportRecordSet &oDataRecordSet)
{
    // aData, when present, takes precedence over oDataRecordSet, even when it is an empty list.
    if (aData) {
        AssignArrayDataSource(oFr, *aData);
        return true;
    }
    if (hasData(oDataRecordSet)) {
        AssignDataSource(oFr, oDataRecordSet);
        return true;
    }
    MsgStop(kNoData, kNoDataTitle);
    // The manager is destroyed here, so callers return at once without running finish.
    oFr.DestroyFR();
    return false;
}

bool GeneraFastReports(const QString &cFileReport, const std::optional<ReportDataPairs> &aData,
                       const ReportRecordSet &oDataRecordSet, bool lActivaDesign,
                       const ReportVariables &aVariables)
{
    const Start s = start(cFileReport, lActivaDesign);
    if (!s.go)
        return false;
    frReportManager oFr;
    oFr.LoadLangRes(QStringLiteral("spanish.xml"));
    if (!bindData(oFr, aData, oDataRecordSet))
        return false;
    // The data sets are already bound when the template loads. A failed load still clears and
    // destroys the manager through finish.
    if (!loadAndPass(oFr, s, aVariables)) {
        finish(oFr);
        return false;
    }
    if (s.design)
        oFr.DesignReport();
    else
        oFr.ShowReport();
    finish(oFr);
    return true;
}

bool GeneraFastReportsMultiple(const QString &cFileReport,
                               const std::optional<ReportDataPairs> &aData,
                               const std::optional<QList<ReportSource>> &oDataRecordSet,
                               bool lActivaDesign, const ReportVariables &aVariables)
{
    // aData is never read, and only oDataRecordSet is bound.
    Q_UNUSED(aData);
    const Start s = start(cFileReport, lActivaDesign);
    if (!s.go)
        return false;
    frReportManager oFr;
    oFr.LoadLangRes(QStringLiteral("spanish.xml"));
    // Only a missing list stops here. An empty list goes on to the preview with no data set bound.
    if (!oDataRecordSet) {
        MsgStop(kNoData, kNoDataTitle);
        oFr.DestroyFR();
        return false;
    }
    for (qsizetype n = 0; n < oDataRecordSet->size(); ++n) {
        const ReportSource &entry = oDataRecordSet->at(n);
        if (!entry.isNothing())
            AssignArrayDataSourceMultiple(oFr, entry,
                                          QStringLiteral("Datos") + QString::number(n + 1));
    }
    if (!loadAndPass(oFr, s, aVariables)) {
        finish(oFr);
        return false;
    }
    if (s.design)
        oFr.DesignReport();
    else
        oFr.ShowReport();
    finish(oFr);
    return true;
}

bool GeneraFastReportsPDF(const QString &cFileReport, const std::optional<ReportDataPairs> &aData,
                          const ReportRecordSet &oDataRecordSet, bool lActivaDesign,
                          const ReportVariables &aVariables, const QString &nombreArchivo)
{
    const Start s = start(cFileReport, lActivaDesign);
    if (!s.go)
        return false;
    frReportManager oFr;
    oFr.LoadLangRes(QStringLiteral("spanish.xml"));
    if (!bindData(oFr, aData, oDataRecordSet))
        return false;
    if (!loadAndPass(oFr, s, aVariables)) {
        finish(oFr);
        return false;
    }
    // In design mode nothing is exported, and the result stays true.
    bool ok = true;
    if (s.design) {
        oFr.DesignReport();
    } else {
        const QString target = Paths::pdfDeReporte(nombreArchivo);
        // When preparing fails, the export is skipped and false is returned without a message from
        // this function.
        ok = oFr.PrepareReport();
        oFr.SetProperty(QStringLiteral("PDFExport"), QStringLiteral("ShowDialog"), false);
        // With the dialog off and the file name set, the export writes straight to target without
        // asking.
        oFr.SetProperty(QStringLiteral("PDFExport"), QStringLiteral("FileName"), target);
        if (ok && !oFr.DoExport(QStringLiteral("PDFExport"))) {
            // Saying the PDF is there when it is not would send the user looking for it.
            MsgStop(oFr.lastError().message + QStringLiteral("\n") + oFr.lastError().detail,
                    QStringLiteral("Atención!!!"));
            ok = false;
        }
    }
    finish(oFr);
    return ok;
}

LoteFastReports::LoteFastReports(const QString &cFileReport)
    : m_path(reportTemplatePath(cFileReport))
{
    if (!QFileInfo(m_path).isFile()) {
        MsgStop(QStringLiteral("No existe el reporte %1.").arg(QDir::toNativeSeparators(m_path)),
                QStringLiteral("Atención!!!"));
        return;
    }
    // A temporary manager is used only to read the template. On either failure m_valido stays
    // false, and every agrega returns false.
    frReportManager oFr;
    if (!oFr.LoadFromFile(m_path)) {
        MsgStop(oFr.lastError().message + QStringLiteral("\n") + oFr.lastError().detail,
                QStringLiteral("Atención!!!"));
        return;
    }
    m_plantilla = oFr.reportTemplate();
    m_valido = true;
}

bool LoteFastReports::agrega(const ReportRecordSet &oDataRecordSet,
                             const ReportVariables &aVariables)
{
    if (!m_valido)
        return false;
    frReportManager oFr;
    // With std::nullopt only the record set is bound. With no data the message is shown and
    // nothing is added.
    if (!bindData(oFr, std::nullopt, oDataRecordSet))
        return false;
    // The template comes from the copy read once in the constructor, not from the file again.
    oFr.setReportTemplate(m_plantilla);
    oFr.setFileName(m_path);
    for (const ReportVariable &v : aVariables)
        oFr.AddVariable(v.category, v.name, v.value);
    const bool ok = oFr.PrepareReport();
    // Only reports that were prepared are kept, so the indexes pdf returns follow the reports that
    // were added.
    if (ok)
        m_preparados.append(oFr.prepared());
    finish(oFr);
    return ok;
}

Result<QByteArray> LoteFastReports::pdf(QList<int> &primerasPaginas) const
{
    return Report::pdfOfSeveral(m_preparados, primerasPaginas);
}
