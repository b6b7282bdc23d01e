// The mail settings form on the demo database: its controls, loading and
// saving the stored settings, the body template, the placeholders, and the
// carrying over of the old config.ini settings.

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlNomina.h"
#include "output/mail/TConfiguraMail.h"
#include "output/mail/TEnviaMail.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Entry = MessageRecorder::Entry;

// Name of the body template, looked up in the work directory, which init points at the temporary
// directory.
const QString kTemplate = QStringLiteral("FormatoMail.txt");

// The thirteen stored texts, in the order of the settings row.
QStringList storedSettings()
{
    // Only the first row is read. With an empty table the result is an empty list, which the
    // no-old-settings case of oldSettings expects.
    const RowSet rows = mdlNomina().obtenConfiguraEmail();
    QStringList values;
    if (!rows.isEmpty()) {
        for (const QVariant &value : rows.first())
            values.append(value.toString());
    }
    return values;
}

bool store(const QStringList &v)
{
    // v must hold at least thirteen entries, in the same column order that storedSettings reads
    // back.
    return mdlNomina().updateConfiguraEmail(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                            v[9], v[10], v[11], v[12]);
}

} // namespace

// All tests share one in-memory demo database and one temporary directory used as the work
// directory. Templates, config.ini and trace files written by a test therefore land there.
class TestConfiguraMail : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Full path of a file inside the temporary directory.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        // A failed QVERIFY here marks the test failed, but it returns only from this helper, so
        // the calling test keeps running.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(path(name));
        // A missing file reads as "<missing>". Comparisons against expected contents then fail
        // with a visible value instead of an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Reduces recorded messages to their texts, so a whole sequence of messages can be compared as
    // one string list.
    static QStringList texts(const QList<Entry> &entries)
    {
        QStringList list;
        for (const Entry &entry : entries)
            list.append(entry.text);
        return list;
    }

private slots:
    void initTestCase()
    {
        // The directory must exist before init makes it the work directory.
        QVERIFY(m_dir.isValid());
        FormKit::initResources();
        FormKit::setScale(1.0);
        AppData::reset();
        // The data source wraps an in-memory demo backend. Connecting it must raise no message,
        // which the recorder checks.
        auto source = std::make_shared<TAdoDataSource>(
            std::make_unique<DemoBackend>(DemoBackend::inMemory()));
        ScopedMessageRecorder recorder;
        source->setConnected(true);
        QCOMPARE(recorder.count(), 0);
        // Installed in AppData so that forms and mdlNomina use this source; cleanupTestCase resets
        // it at the end.
        appData().oAdo = source;
        appData().oNomina = std::make_shared<mdlNomina>();
    }
    void cleanupTestCase() { AppData::reset(); }
    void init()
    {
        // Before each test, the work directory is pointed at the temporary directory.
        Paths::setWorkDir(m_dir.path());
        QFile::remove(path(kTemplate));
        // Removing config.ini keeps a file left by oldSettings from being carried over into later
        // forms.
        QFile::remove(path(QStringLiteral("config.ini")));
        // The template is restored to a known one-line text, which loadSettings,
        // leaveWithoutSaving and oldSettings compare against.
        writeFile(kTemplate, "Estimado trabajador:\n");
        // An empty path turns tracing off, in case save failed before switching it off itself.
        appData().oAdo->setTraceFile(QString());
        ScopedMessageRecorder recorder;
        // A full settings row is stored, so every test sees stored settings unless it deletes
        // them.
        QVERIFY(store({"smtp.empresa.mx", "nominas@empresa.mx", "587", "Si", "nominas",
                       "Clave-2024", "Si", "AUTH CRAM-MD5", "Lic. Ana Ruiz", "Jefa de Nóminas",
                       "No", "Si", "rh@empresa.mx"}));
        // Storing the row must be silent.
        QCOMPARE(recorder.count(), 0);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        // Each row gives a control's object name, the object name of its direct parent, its
        // caption, and its geometry.
        const struct
        {
            const char *name, *parent, *caption;
            QRect bounds;
        } rows[] = {
            {"Configur", "TConfiguraMail", "Configuración Mail", {4, 4, 630, 170}},
            {"txtServidor", "Configur", "", {96, 16, 218, 20}},
            {"txtDireccion1", "Configur", "", {96, 40, 218, 20}},
            {"txtFirma", "Configur", "", {96, 64, 218, 20}},
            {"txtPuesto", "Configur", "", {96, 88, 218, 20}},
            {"oLabel1", "Configur", "Servidor Correo", {16, 20, 74, 14}},
            {"oLabel4", "Configur", "Nombre Firma", {16, 68, 66, 14}},
            {"oLabel5", "Configur", "Puerto", {17, 118, 32, 14}},
            {"oLabel8", "Configur", "Puesto", {16, 92, 34, 14}},
            {"txtPuerto", "Configur", "", {97, 111, 42, 20}},
            {"chkCC",
             "Configur",
             "Enviar a esta dirección una copia del recibo enviado al trabajador.",
             {100, 136, 206, 22}},
            {"oLabel11", "Configur", "Dir. Correo", {16, 44, 51, 14}},
            {"oGroupBox5", "Configur", "", {316, 12, 310, 98}},
            {"chkAutenticacion", "oGroupBox5", "Requiera Autenticación", {4, 4, 194, 18}},
            {"cmbTipoAut", "oGroupBox5", "", {56, 24, 250, 21}},
            {"oLabel10", "oGroupBox5", "Password Mail", {120, 114, 69, 14}},
            {"oLabel12", "oGroupBox5", "Usuario", {4, 52, 37, 14}},
            {"oLabel13", "oGroupBox5", "Password", {4, 76, 47, 14}},
            {"txtauser", "oGroupBox5", "", {56, 48, 250, 20}},
            {"txtPassword", "oGroupBox5", "", {56, 72, 250, 20}},
            {"oLabel14", "oGroupBox5", "Tipo Aut", {4, 28, 41, 14}},
            {"oGroupBox6", "Configur", "Tipo de Conexion", {320, 108, 306, 38}},
            {"optSSLSi", "oGroupBox6", "SSL", {108, 16, 46, 18}},
            {"optSSLNo", "oGroupBox6", "TSL", {168, 16, 54, 18}},
            {"txtCorreoRH", "Configur", "", {376, 148, 250, 20}},
            {"oLabel15", "Configur", "Correo RH", {316, 152, 51, 14}},
            {"oGroupBox2", "TConfiguraMail", "Texto Recibos", {4, 176, 466, 274}},
            {"txtMensaje", "oGroupBox2", "", {56, 16, 406, 250}},
            {"oLabel7", "oGroupBox2", "Mensaje", {8, 40, 41, 14}},
            {"oGroupBox3", "TConfiguraMail", "Valores", {472, 180, 162, 274}},
            {"btnAgregar", "oGroupBox3", "Agregar al mensaje", {8, 244, 150, 25}},
            {"arrayCampos", "oGroupBox3", "", {4, 20, 150, 222}},
            {"Guardar", "TConfiguraMail", "Guardar", {388, 464, 106, 30}},
            {"btnSalir", "TConfiguraMail", "Salir", {504, 464, 106, 30}},
            {"oGroupBox4", "TConfiguraMail", "Informe Ejecutivo", {4, 456, 342, 54}},
            {"oLabel9", "oGroupBox4", "Recibira el Informe Ejecutivo", {12, 16, 136, 14}},
            {"txtInformeEjecutivo", "oGroupBox4", "", {156, 12, 170, 20}},
        };
        // The object name doubles as the row tag, so a failure names the control.
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromUtf8(row.parent)
                                    << QString::fromUtf8(row.caption) << row.bounds;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        // Searched recursively below the form by object name, so a misspelt name fails here with
        // that name.
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // Only the direct parent is checked, so a control moved into another group fails.
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), bounds);
        QString text;
        // The caption comes from a label's text, a button's text (check boxes and radio buttons
        // included) or a group's title. Edits, combos and lists have none, so their rows expect an
        // empty caption.
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        QCOMPARE(text, caption);
    }

    void formSettings()
    {
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Configuración de Mail"));
        QCOMPARE(form.isModal(), true);
        QCOMPARE(form.size(), QSize(653, 520));
        // Equal minimum and maximum sizes mean the form cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.txtPassword()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.txtauser()->maxLength(), 50);
        QCOMPARE(
            form.txtCorreoRH()->toolTip(),
            QStringLiteral("Correo electronico de la pesona encargada del departamento de RH"));
        // The executive report group is built with the geometry checked in controls, but it starts
        // hidden.
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("oGroupBox4"))->isHidden(), true);
        QCOMPARE(form.Guardar()->icon().isNull(), false);
        QCOMPARE(form.btnSalir()->icon().isNull(), false);
        QStringList items;
        for (int i = 0; i < form.cmbTipoAut()->count(); ++i)
            items.append(form.cmbTipoAut()->itemText(i));
        // The authentication types come from TEnviaMail's own list, so the form and the sender
        // agree on the names.
        QCOMPARE(items, TEnviaMail::nombresAutenticacion());
        QCOMPARE(items.size(), 6);
        // Each row pairs a shown caption with a placeholder name. The second column is hidden, and
        // placeholders shows that its name is what gets inserted.
        QCOMPARE(form.arrayCampos()->rows(), (RowSet{{"Nombre Empresa", "NombreEmpresa"},
                                                     {"Periodo Inicial", "PeriodoInicial"},
                                                     {"Periodo Final", "PeriodoFinal"},
                                                     {"Tipo de nomina", "TipoNomina"},
                                                     {"Autor del Mail", "AutorMail"},
                                                     {"Puesto Autor", "PuestoAutor"}}));
        QCOMPARE(form.arrayCampos()->view()->isColumnHidden(1), true);
    }

    // Each row: what the database holds, and the controls it fills.
    void loadSettings_data()
    {
        QTest::addColumn<QStringList>("stored");
        // The stored row, by position, is: server, sender, port, copy, user, password, login, auth
        // type, signature, position, SSL, TSL, HR address.
        QTest::addColumn<QStringList>("edits"); // server, sender, port, user, password,
                                                // signature, position, HR address
        QTest::addColumn<QList<bool>>("ticks"); // copy, login, SSL, TSL
        QTest::addColumn<QString>("tipo");
        QTest::newRow("every field")
            << QStringList{"smtp.empresa.mx", "nominas@empresa.mx", "587", "Si",
                           "nominas",         "Clave-2024",         "Si",  "AUTH CRAM-MD5",
                           "Lic. Ana Ruiz",   "Jefa de Nóminas",    "No",  "Si",
                           "rh@empresa.mx"}
            << QStringList{"smtp.empresa.mx", "nominas@empresa.mx", "587",
                           "nominas",         "Clave-2024",         "Lic. Ana Ruiz",
                           "Jefa de Nóminas", "rh@empresa.mx"}
            << QList<bool>{true, true, false, true} << "AUTH CRAM-MD5";
        // Only an exact "Si" ticks a box: "no" and "SI" leave theirs clear. The stored type "AUTH
        // NT" picks the first list item that begins with it.
        QTest::newRow("type by its beginning, flags other than Si")
            << QStringList{"s",       "m@x.mx", "25", "No", "",   "", "no",
                           "AUTH NT", "",       "",   "Si", "SI", ""}
            << QStringList{"s", "m@x.mx", "25", "", "", "", "", ""}
            << QList<bool>{false, false, true, false}
            << "AUTH NTLM(Secure Password Authentication)";
        // "LOGIN" begins no item, so the combo keeps index 0.
        QTest::newRow("unknown type leaves the first")
            << QStringList{"s", "m@x.mx", "25", "No", "", "", "No", "LOGIN", "", "", "No", "No", ""}
            << QStringList{"s", "m@x.mx", "25", "", "", "", "", ""}
            << QList<bool>{false, false, false, false} << "Automatically";
    }
    void loadSettings()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, edits);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, tipo);
        ScopedMessageRecorder recorder;
        QVERIFY(store(stored));
        TConfiguraMail form;
        // Loading stored settings must raise no message and must not close the form.
        QCOMPARE(texts(recorder.entries()), QStringList());
        QCOMPARE(form.cerradoAlIniciar(), false);
        QCOMPARE((QStringList{form.txtServidor()->text(), form.txtDireccion1()->text(),
                              form.txtPuerto()->text(), form.txtauser()->text(),
                              form.txtPassword()->text(), form.txtFirma()->text(),
                              form.txtPuesto()->text(), form.txtCorreoRH()->text()}),
                 edits);
        QCOMPARE((QList<bool>{form.chkCC()->isChecked(), form.chkAutenticacion()->isChecked(),
                              form.optSSLSi()->isChecked(), form.optSSLNo()->isChecked()}),
                 ticks);
        QCOMPARE(form.cmbTipoAut()->currentText(), tipo);
        // The body comes from the template that init wrote.
        QCOMPARE(form.txtMensaje()->toPlainText(), QStringLiteral("Estimado trabajador:\n"));
    }

    void save()
    {
        const QString trace = path(QStringLiteral("trace.sql"));
        QFile::remove(trace);
        // Tracing goes to a fresh file, so the checks below see only the statements from this
        // save.
        appData().oAdo->setTraceFile(trace);
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        // Shown so that clicks reach the widgets, and isVisible can reflect the close after
        // saving.
        form.show();
        form.txtServidor()->setText(QStringLiteral("mail.nuevo.mx"));
        form.txtDireccion1()->setText(QStringLiteral("recibos@nuevo.mx"));
        form.txtPuerto()->setText(QStringLiteral("465"));
        form.txtauser()->setText(QStringLiteral("recibos"));
        form.txtPassword()->setText(QStringLiteral("Otra'Clave"));
        form.txtFirma()->setText(QStringLiteral("C.P. Luis Peña"));
        form.txtPuesto()->setText(QStringLiteral("Contador"));
        form.txtCorreoRH()->setText(QString());
        // Index 4 is the type that comes back stored as "AUTH PLAIN".
        form.cmbTipoAut()->setCurrentIndex(4);
        // Clicking chkCC clears it, because init stored the copy flag as "Si". The stored row
        // below then shows "No".
        QTest::mouseClick(form.chkCC(), Qt::LeftButton); // was ticked
        QTest::mouseClick(form.optSSLSi(), Qt::LeftButton);
        form.txtMensaje()->setPlainText(
            QStringLiteral("Hola <NombreEmpresa>,\nañadimos su recibo."));
        QTest::mouseClick(form.Guardar(), Qt::LeftButton);

        // Saving shows the single message "Datos Guardados" and closes the form.
        QCOMPARE(texts(recorder.entries()), QStringList{"Datos Guardados"});
        QCOMPARE(form.isVisible(), false);
        // The password, quote included, is stored as typed, and the emptied HR address is stored
        // as empty text.
        QCOMPARE(storedSettings(), (QStringList{"mail.nuevo.mx", "recibos@nuevo.mx", "465", "No",
                                                "recibos", "Otra'Clave", "Si", "AUTH PLAIN",
                                                "C.P. Luis Peña", "Contador", "Si", "Si", ""}));
        // The body is written back to the template and read back as UTF-8 with its ñ intact.
        QCOMPARE(QString::fromUtf8(fileBytes(kTemplate)),
                 QStringLiteral("Hola <NombreEmpresa>,\nañadimos su recibo."));
        // The password is stored as typed but never written to the trace.
        const QString traced = QString::fromUtf8(fileBytes(QStringLiteral("trace.sql")));
        QCOMPARE(traced.contains(QStringLiteral("updateConfiguraMail")), true);
        // "Otra" is the start of the password. Its absence shows that the password slot is masked
        // in the trace, even though the statement itself is traced.
        QCOMPARE(traced.contains(QStringLiteral("Otra")), false);
        // Tracing is switched off so that later tests do not write into this file.
        appData().oAdo->setTraceFile(QString());
    }

    void leaveWithoutSaving()
    {
        const QStringList before = storedSettings();
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        form.show();
        form.txtServidor()->setText(QStringLiteral("otro"));
        form.txtMensaje()->setPlainText(QStringLiteral("otro texto"));
        // Salir closes the form without writing anything: the stored row, the template and the
        // messages all stay as they were.
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
        QCOMPARE(storedSettings(), before);
        QCOMPARE(fileBytes(kTemplate), QByteArray("Estimado trabajador:\n"));
        QCOMPARE(recorder.count(), 0);
    }

    void bodyTemplate_data()
    {
        // An empty array means no file is written, which gives the missing-template case.
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        // CRLF line ends come back as plain \n.
        QTest::newRow("UTF-8") << QByteArray("Año de nómina\r\nÑandú <AutorMail>\r\n")
                               << "Año de nómina\nÑandú <AutorMail>\n"
                               << QStringList();
        // Bytes that are not valid UTF-8 are read as Windows-1252, as the expected text shows.
        QTest::newRow("Windows-1252") << QByteArray("A\xf1o de n\xf3mina \x80 \x93ok\x94\r\n")
                                      << QStringLiteral("Año de nómina € “ok”\n") << QStringList();
        // Without a template, the form opens with an empty body and one message.
        QTest::newRow("missing") << QByteArray() << ""
                                 << QStringList{"No existe el archivo Formato Mail"};
    }
    void bodyTemplate()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        QFile::remove(path(kTemplate));
        if (!bytes.isEmpty())
            writeFile(kTemplate, bytes);
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        QCOMPARE(texts(recorder.entries()), messages);
        QCOMPARE(form.txtMensaje()->toPlainText(), text);
    }

    void placeholders_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("text");
        // Row 5 inserts " <PuestoAutor> " at position 8. With the space already there, "Estimado
        // trabajador:" becomes "Estimado <PuestoAutor>  trabajador:", with two spaces before
        // "trabajador".
        QTest::newRow("double click on Puesto Autor")
            << 5 << true << "Estimado <PuestoAutor>  trabajador:\n";
        QTest::newRow("button with Nombre Empresa")
            << 0 << false << "Estimado <NombreEmpresa>  trabajador:\n";
    }
    void placeholders()
    {
        QFETCH(int, row);
        QFETCH(bool, doubleClick);
        QFETCH(QString, text);
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        form.show();
        // Waiting for the window to be exposed makes visualRect and the mouse clicks map to real
        // on-screen positions.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTextCursor cursor = form.txtMensaje()->textCursor();
        cursor.setPosition(8); // after "Estimado"
        form.txtMensaje()->setTextCursor(cursor);
        QTableView *view = form.arrayCampos()->view();
        const QModelIndex index = view->model()->index(row, 0);
        if (doubleClick) {
            const QPoint at = view->visualRect(index).center();
            // A single click first selects the row; the double click then inserts its placeholder.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            // The button inserts the placeholder of the current row, so the row must first be made
            // current.
            QVERIFY(form.arrayCampos()->setCurrentRow(row));
            QTest::mouseClick(form.btnAgregar(), Qt::LeftButton);
        }
        QCOMPARE(form.txtMensaje()->toPlainText(), text);
    }

    // Nothing stored yet: the settings of the earlier release are carried into
    // the database and the form closes; without any it opens empty.
    void oldSettings_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closed");
        // The [VARIABLES] keys fill their columns, and the non-UTF-8 name is decoded as in the
        // template case. SSL and TSL have no key, so they are stored as "No", and the HR address
        // is empty.
        QTest::newRow("all keys")
            << QByteArray("[CONFIG]\r\nAUTOWIN=.F.\r\n[VARIABLES]\r\nMailServer=smtp.viejo.mx\r\n"
                          "MailAddress=nomina@viejo.mx\r\nPuerto=25\r\nCC=Si\r\na_user=nomina\r\n"
                          "a_pwd=vieja\r\nAutenticacion=Si\r\ntipoAutenticacion=AUTH LOGIN\r\n"
                          "NombreMail=Jos\xe9 P\xe9rez\r\nPuestoMail=Gerente\r\n")
            << QStringList{"smtp.viejo.mx",
                           "nomina@viejo.mx",
                           "25",
                           "Si",
                           "nomina",
                           "vieja",
                           "Si",
                           "AUTH LOGIN",
                           "José Pérez",
                           "Gerente",
                           "No",
                           "No",
                           ""}
            << QStringList{"Datos Guardados"} << true;
        // Section and key names match regardless of letter case. Absent keys store empty text, the
        // login flag stores "No", and the type stores "Automatically".
        QTest::newRow("some keys, other letter case")
            << QByteArray("[variables]\nmailserver=smtp.viejo.mx\nCC=No\n")
            << QStringList{"smtp.viejo.mx", "", "", "No", "",   "", "No",
                           "Automatically", "", "", "No", "No", ""}
            << QStringList{"Datos Guardados"} << true;
        // A config.ini without any mail key stores nothing, and the form opens with no message.
        QTest::newRow("no old settings")
            << QByteArray("[VARIABLES]\nEmpresa=1\n") << QStringList() << QStringList() << false;
    }
    void oldSettings()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, messages);
        QFETCH(bool, closed);
        // With the settings table emptied, the form falls back to reading config.ini.
        QVERIFY(appData().oAdo->Execute(QStringLiteral("delete from configura_mail")));
        writeFile(QStringLiteral("config.ini"), config);
        ScopedMessageRecorder recorder;
        TConfiguraMail form;
        QCOMPARE(texts(recorder.entries()), messages);
        QCOMPARE(storedSettings(), stored);
        QCOMPARE(form.cerradoAlIniciar(), closed);
        // The template is left as it was on this path.
        QCOMPARE(fileBytes(kTemplate), QByteArray("Estimado trabajador:\n"));
        if (closed) {
            // Shown by its caller, it goes away as soon as the events are handled.
            form.show();
            // The close only takes effect once events are processed, so the form is still visible
            // until then.
            QCoreApplication::processEvents();
            QCOMPARE(form.isVisible(), false);
        }
    }
};

// QTEST_MAIN creates the full application object that the form's widgets need.
QTEST_MAIN(TestConfiguraMail)
#include "tst_configuramail.moc"
