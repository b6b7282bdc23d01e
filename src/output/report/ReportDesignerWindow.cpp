/*
 * Builds a modal dialog that lists each bound data set with its fields as checkable tree items,
 * next to a title, a page orientation, the report's added variables and the target file. options()
 * turns the unchecked fields into "set.field" exclusions, and generated() hands them, with the
 * data sets and variables, to makeTabularTemplate. The preview button prepares that template with
 * the effective variables and passes it, with the load log's lines, to the preview handler. Saving
 * writes it to the report's file, and the dialog closes only when that succeeds.
 */
#include "output/report/ReportDesignerWindow.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "output/report/ReportLayout.h"
#include "output/report/ReportPreviewWindow.h"
#include "output/report/TemplateReader.h"
#include "output/report/frReportManager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ReportDesignerWindow::ReportDesignerWindow(frReportManager &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("frmDisenador"));
    const QString name = QFileInfo(report.fileName()).fileName();
    setWindowTitle(QStringLiteral("Diseñador de reportes - ") + name);
    setModal(true);

    m_fields = new QTreeWidget(this);
    m_fields->setObjectName(QStringLiteral("arbolCampos"));
    m_fields->setHeaderLabels(
        {QStringLiteral("Datos y campos"), QStringLiteral("Tipo"), QStringLiteral("Total")});
    m_fields->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (Report::ReportDataSet *ds : report.dataSets()) {
        auto *top = new QTreeWidgetItem(m_fields, {ds->name()});
        // Auto-tristate on the set item lets one click check or uncheck all its fields, and the
        // item's own state follows theirs.
        top->setFlags(top->flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable);
        for (const Report::FieldInfo &f : Report::analyseFields(*ds)) {
            auto *item = new QTreeWidgetItem(
                top, {f.name, f.numeric ? QStringLiteral("número") : QStringLiteral("texto"),
                      f.total ? QStringLiteral("sí") : QString()});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Every field starts checked, so by default nothing is excluded.
            item->setCheckState(0, Qt::Checked);
        }
        top->setExpanded(true);
    }
    // The placeholder has no children, so options() finds nothing to exclude under it.
    if (m_fields->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_fields, {QStringLiteral("(el reporte no recibió datos)")});

    // The title starts as the file name without its path and last suffix.
    m_title = new QLineEdit(QFileInfo(report.fileName()).completeBaseName(), this);
    m_title->setObjectName(QStringLiteral("txtTitulo"));
    m_landscape = new QCheckBox(QStringLiteral("Hoja horizontal"), this);
    m_landscape->setObjectName(QStringLiteral("chkHorizontal"));
    // Many columns do not fit across a letter page standing up.
    int columns = 0;
    for (Report::ReportDataSet *ds : report.dataSets())
        columns = std::max(columns, static_cast<int>(ds->fields().size()));
    // Landscape is preselected when the widest data set has more than 7 fields: 8 fields gives
    // landscape, 7 gives portrait.
    m_landscape->setChecked(columns > 7);

    auto *variables = new QListWidget(this);
    variables->setObjectName(QStringLiteral("lstVariables"));
    for (const Report::TemplateVariable &v : report.addedVariables()) {
        // Variables with an empty name are left out of the list.
        if (!v.name.isEmpty())
            variables->addItem(QStringLiteral("%1.%2 = %3").arg(v.category, v.name, v.value));
    }
    auto *target = new QLabel(QDir::toNativeSeparators(report.fileName()), this);
    target->setObjectName(QStringLiteral("lblArchivo"));
    target->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Título:"), m_title);
    form->addRow(QString(), m_landscape);
    form->addRow(QStringLiteral("Variables:"), variables);
    form->addRow(QStringLiteral("Se guardará en:"), target);

    auto *explain = new QLabel(
        QStringLiteral("La plantilla lleva el título y los datos de la empresa, una columna por "
                       "campo marcado, totales de las columnas numéricas y el número de página."),
        this);
    explain->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *preview =
        buttons->addButton(QStringLiteral("Vista previa"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("btnVistaPrevia"));
    QPushButton *save = buttons->addButton(QStringLiteral("Guardar"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("btnGuardar"));
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    connect(preview, &QPushButton::clicked, this, &ReportDesignerWindow::btnVistaPreviaClick);
    connect(save, &QPushButton::clicked, this, &ReportDesignerWindow::btnGuardarClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(explain);
    right->addStretch(1);
    auto *columnsLayout = new QHBoxLayout;
    columnsLayout->addWidget(m_fields, 3);
    columnsLayout->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columnsLayout, 1);
    layout->addWidget(buttons);
    resize(820, 520);

    // The default handler shows the prepared report in a modal preview window titled with the
    // current title text. setPreviewHandler replaces this handler.
    m_preview = [this](const Report::PreparedReport &prepared, const QStringList &notes) {
        ReportPreviewWindow window(prepared, m_title->text(), notes, this);
        window.exec();
    };
}

Report::TabularOptions ReportDesignerWindow::options() const
{
    Report::TabularOptions o;
    o.title = m_title->text().trimmed();
    o.landscape = m_landscape->isChecked();
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = m_fields->topLevelItem(i);
        for (int k = 0; k < top->childCount(); ++k) {
            // A field is excluded only when fully unchecked. It is keyed as the set name, a dot
            // and the field name, e.g. "Datos.Total".
            if (top->child(k)->checkState(0) == Qt::Unchecked)
                o.excluded.insert(top->text(0) + QLatin1Char('.') + top->child(k)->text(0));
        }
    }
    return o;
}

Report::ReportTemplate ReportDesignerWindow::generated() const
{
    // The template is rebuilt from the widgets on every call, so preview and save both use what
    // the dialog shows at that moment.
    return Report::makeTabularTemplate(m_report.dataSets(), m_report.addedVariables(), options());
}

void ReportDesignerWindow::btnVistaPreviaClick()
{
    const Report::ReportTemplate t = generated();
    Report::LoadLog log;
    const Report::PreparedReport prepared = Report::prepareReport(
        t, m_report.dataSets(), m_report.effectiveVariables(), log, Platform::now());
    if (m_preview)
        m_preview(prepared, log.lines());
}

bool ReportDesignerWindow::saveTemplate()
{
    const QString path = m_report.fileName();
    // An existing file is replaced only after the user answers yes. Declining returns false with
    // nothing written.
    if (QFileInfo(path).isFile() &&
        !MsgYesNo(QStringLiteral("La plantilla %1 ya existe. ¿Desea reemplazarla?")
                      .arg(QDir::toNativeSeparators(path)),
                  QStringLiteral("Atención!!!")))
        return false;
    const Result<void> r = Report::writeTemplate(generated(), path);
    // On failure the error's message and detail are shown and false is returned, which keeps the
    // dialog open.
    if (!r.ok()) {
        MsgStop(r.error().message + QLatin1Char('\n') + r.error().detail,
                QStringLiteral("Atención!!!"));
        return false;
    }
    MsgInfo(QStringLiteral("Se guardó la plantilla %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

void ReportDesignerWindow::btnGuardarClick()
{
    // The dialog closes with accept only when the template was written.
    if (saveTemplate())
        accept();
}
