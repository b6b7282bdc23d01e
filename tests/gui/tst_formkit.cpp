/*
 * Tests FormKit, the helpers that build forms from design values. The tests cover placement scaled
 * by a factor taken from a setting, an environment variable or the screen; face names mapped to
 * installed fonts; factories that create named controls; edit options; handlers that run only on
 * user actions; and binding by handler name or member pointer. They also cover the DatePicker's
 * typed input under the session date style, bundled pictures and numbered colours. Scale and date
 * style are process-wide, so cleanup clears the scale and the variable after each test, and tests
 * that change the date style reset it themselves.
 */
#include "core/SessionFormat.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// A form with handlers named like the designs name them.
class HandlerForm : public QWidget
{
    Q_OBJECT

public:
    // Counts handler runs so the binding tests can tell which actions reached the form.
    int clicks = 0;
    int changes = 0;

public slots:
    // Public slots, found by name in bindByHandlerName and by member pointer in bindByMember.
    void btnAceptarClick() { ++clicks; }
    void cmbYearChange() { ++changes; }
    // Takes an argument; bindByMember asserts that bind does not accept this shape.
    void takesYear(int) {}
};

// Whether FormKit::bind takes this member of the form.
template <typename Form, auto handler>
concept Bindable = requires(QWidget *control, Form *form) {
    // True when the bind call compiles for this member pointer; the static_asserts turn a refusal
    // into a check.
    FormKit::bind(control, form, handler);
};
// A misspelt handler name does not even form a member pointer.
template <typename Form>
concept BindableByName = requires(QWidget *control, Form *form) {
    // Because &Form::btnOtroClick depends on Form, a missing member makes the requirement false
    // instead of a hard compile error.
    FormKit::bind(control, form, &Form::btnOtroClick);
};

class TestFormKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FormKit::initResources(); }
    void cleanup()
    {
        // Zero clears any fixed scale, so the next test's scale() comes from the variable or the
        // measurement, as scaleChoice expects.
        FormKit::setScale(0);
        // The variable holds a scale override; leaving it set would carry into later tests.
        qunsetenv("QUELVARO_SCALE");
    }

    void placeScalesEdges_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("unscaled") << 1.0 << QRect(112, 11, 242, 20) << QRect(112, 11, 242, 20);
        // Every edge is multiplied by 1.5: edges 10, 20, 40 and 60 become 15, 30, 60 and 90.
        QTest::newRow("one and a half") << 1.5 << QRect(10, 20, 30, 40) << QRect(15, 30, 45, 60);
        // Edges are scaled, so a control ending where the next begins still touches it.
        QTest::newRow("left of a pair") << 1.25 << QRect(1, 1, 1, 1) << QRect(1, 1, 2, 2);
        // At 1.25 the left box's edges 1 and 2 become 1.25 and 2.5, rounded to 1 and 3. The right
        // box's edges 2 and 3 become 3 and 4, so both boxes meet at 3, though their widths come
        // out as 2 and 1.
        QTest::newRow("right of a pair") << 1.25 << QRect(2, 2, 1, 1) << QRect(3, 3, 1, 1);
    }
    void placeScalesEdges()
    {
        QFETCH(double, factor);
        QFETCH(QRect, design);
        QFETCH(QRect, expected);
        FormKit::setScale(factor);
        QWidget w;
        // place sets the geometry from design units multiplied by the current scale.
        FormKit::place(&w, design.x(), design.y(), design.width(), design.height());
        QCOMPARE(w.geometry(), expected);
    }

    void scaleChoice_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("measured") << QByteArray() << false;
        // A positive number in the variable wins over the measurement.
        QTest::newRow("override") << QByteArray("1.75") << true;
        // Text that is not a number, or a number not above zero, is ignored, and the measured
        // scale is used.
        QTest::newRow("override not a number") << QByteArray("grande") << false;
        QTest::newRow("override not positive") << QByteArray("0") << false;
    }
    void scaleChoice()
    {
        QFETCH(QByteArray, environment);
        QFETCH(bool, fromEnvironment);
        // Empty data leaves the variable unset, since cleanup removed it.
        if (!environment.isEmpty())
            qputenv("QUELVARO_SCALE", environment);
        QCOMPARE(FormKit::scale(), fromEnvironment ? 1.75 : FormKit::measuredScale());
        const double measured = FormKit::measuredScale();
        // The measured scale must be at least 1.0 and a multiple of 0.05; e.g. 1.25 times 20 is a
        // whole 25, so it passes.
        QVERIFY(measured >= 1.0);
        QCOMPARE(std::round(measured * 20) / 20, measured);
    }

    // Captions laid out in the designs' bounds fit with the installed fonts.
    void captionsFitTheirBounds_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("designWidth");
        QTest::addColumn<int>("designHeight");
        QTest::newRow("server") << "Nombre del Servidor" << 97 << 14;
        QTest::newRow("database") << "Base de Datos" << 71 << 14;
        QTest::newRow("user") << "Usuario" << 37 << 14;
        QTest::newRow("password") << "Password" << 47 << 14;
    }
    void captionsFitTheirBounds()
    {
        QFETCH(QString, caption);
        QFETCH(int, designWidth);
        QFETCH(int, designHeight);
        QWidget form;
        // The label is measured in its own font after the form's default font is set.
        form.setFont(FormKit::defaultFont());
        QLabel *label =
            FormKit::label(&form, QStringLiteral("l"), caption, 0, 0, designWidth, designHeight);
        const QFontMetricsF metrics(label->font());
        // Passes when the caption's advance fits the scaled width and one line's height fits the
        // scaled height.
        QVERIFY2(metrics.horizontalAdvance(caption) <= label->width(), qPrintable(caption));
        QVERIFY(metrics.height() <= label->height());
    }

    void fontMapping_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false;
        QTest::newRow("Arial") << "Arial" << false;
        QTest::newRow("Arial Narrow") << "Arial Narrow" << false;
        QTest::newRow("Tahoma") << "Tahoma" << false;
        QTest::newRow("Lucida Console") << "Lucida Console" << true;
    }
    void fontMapping()
    {
        QFETCH(QString, face);
        QFETCH(bool, fixedPitch);
        // mappedFamily must give a family that the font database lists.
        const QString family = FormKit::mappedFamily(face);
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
        const QFont font = FormKit::font(face, 10, true);
        const QFontInfo info(font);
        // QFontInfo reports the family actually resolved, so a silent fallback to another font
        // fails here.
        QCOMPARE(info.family(), family);
        // Only the console face should resolve to a fixed-pitch font.
        QCOMPARE(info.fixedPitch(), fixedPitch);
        QCOMPARE(font.pointSize(), 10);
        QCOMPARE(font.bold(), true);
    }

    void narrowIsNarrower()
    {
        const QString text = QStringLiteral("Relación de trabajadores por centro");
        const QFontMetricsF narrow(FormKit::font(QStringLiteral("Arial Narrow"), 8));
        const QFontMetricsF normal(FormKit::font(QStringLiteral("Arial"), 8));
        // The narrow face must resolve to a narrower font; a fallback to Arial's metrics would
        // fail.
        QVERIFY(narrow.horizontalAdvance(text) < normal.horizontalAdvance(text));
    }

    void otherFacesPassThrough()
    {
        // Faces without a mapping pass through unchanged.
        QCOMPARE(FormKit::mappedFamily(QStringLiteral("DejaVu Serif")),
                 QStringLiteral("DejaVu Serif"));
        // Mapping ignores letter case.
        QCOMPARE(FormKit::mappedFamily(QStringLiteral("ms sans serif")),
                 FormKit::mappedFamily(QStringLiteral("MS Sans Serif")));
    }

    void controlsCarryNameCaptionAndBounds()
    {
        // Scale 2 doubles every edge: (1, 2, 3, 4) becomes (2, 4, 6, 8).
        FormKit::setScale(2.0);
        QWidget form;
        QList<QWidget *> made = {
            FormKit::label(&form, "oLabel1", "Nombre", 1, 2, 3, 4),
            FormKit::edit(&form, "txtNombre", "(local)", 1, 2, 3, 4),
            FormKit::checkBox(&form, "chkActivo", "Activo", 1, 2, 3, 4),
            FormKit::radio(&form, "optUno", "Uno", 1, 2, 3, 4),
            FormKit::groupBox(&form, "oGroupBox1", "Datos", 1, 2, 3, 4),
            FormKit::pushButton(&form, "btnVer", "Ver", 1, 2, 3, 4),
            FormKit::bitmapButton(&form, "btnSalir", "Salir", "puertasalida", 1, 2, 3, 4),
        };
        const QStringList captions = {"Nombre", "(local)", "Activo", "Uno",
                                      "Datos",  "Ver",     "Salir"};
        for (int i = 0; i < made.size(); ++i) {
            QWidget *w = made.at(i);
            QCOMPARE(w->parentWidget(), &form);
            QCOMPARE(w->geometry(), QRect(2, 4, 6, 8));
            QString caption;
            // Each control's visible text is read the way its class holds it; the group box is
            // read by its title.
            if (auto *l = qobject_cast<QLabel *>(w))
                caption = l->text();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                caption = e->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                caption = b->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                caption = g->title();
            QCOMPARE(caption, captions.at(i));
        }
        // Only the bitmap button gets an icon, taken from the "puertasalida" picture.
        QCOMPARE(form.findChild<QPushButton *>("btnSalir")->icon().isNull(), false);
        QCOMPARE(form.findChild<QPushButton *>("btnVer")->icon().isNull(), true);
        QComboBox *combo = FormKit::comboBox(&form, "cmbYear", 1, 2, 3, 4, {"2023", "2024"});
        QCOMPARE(combo->objectName(), QStringLiteral("cmbYear"));
        QCOMPARE(combo->count(), 2);
    }

    void editOptions_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("echo");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("selectedOnEntry");
        QTest::newRow("plain") << int(FormKit::NoEditOption) << int(QLineEdit::Normal) << false
                               << false;
        QTest::newRow("password") << int(FormKit::Password) << int(QLineEdit::Password) << false
                                  << false;
        QTest::newRow("read-only")
            << int(FormKit::ReadOnly) << int(QLineEdit::Normal) << true << false;
        // Options combine as flags, here select-all together with password.
        QTest::newRow("select all on entry") << int(FormKit::SelectAllOnEntry | FormKit::Password)
                                             << int(QLineEdit::Password) << false << true;
    }
    void editOptions()
    {
        QFETCH(int, options);
        QFETCH(int, echo);
        QFETCH(bool, readOnly);
        QFETCH(bool, selectedOnEntry);
        QWidget form;
        QLineEdit *edit =
            FormKit::edit(&form, "txt", "(local)", 0, 0, 80, 20, FormKit::EditOptions(options));
        QCOMPARE(int(edit->echoMode()), echo);
        QCOMPARE(edit->isReadOnly(), readOnly);
        // Entered with the mouse, which by itself selects nothing.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(edit, &focusIn);
        // Lets any work posted by the focus event run before the check.
        QCoreApplication::processEvents();
        QCOMPARE(edit->hasSelectedText(), selectedOnEntry);
    }

    void upperCaseEdit()
    {
        QWidget form;
        QLineEdit *edit = FormKit::edit(&form, "txtRFC", "", 0, 0, 80, 20, FormKit::UpperCase);
        QTest::keyClicks(edit, QStringLiteral("abc1"));
        // A key event carrying ñ checks that letters outside ASCII are upper-cased too.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Ntilde, QStringLiteral("ñ"),
                            Qt::NoModifier);
        QCOMPARE(edit->text(), QStringLiteral("ABC1Ñ"));
    }

    // Change handlers run on the user's action, never when code sets the state.
    void userOnlyHandlers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("calls");
        // "calls" is the number of handler runs, which is 0 whenever code sets the state.
        QTest::newRow("check box set from code") << "check"
                                                 << "code" << 0;
        QTest::newRow("check box clicked") << "check"
                                           << "mouse" << 1;
        QTest::newRow("check box by space bar") << "check"
                                                << "key" << 1;
        QTest::newRow("radio set from code") << "radio"
                                             << "code" << 0;
        QTest::newRow("radio clicked") << "radio"
                                       << "mouse" << 1;
        QTest::newRow("combo set from code") << "combo"
                                             << "code" << 0;
        // Down on a combo moves to the next item, which is a user change.
        QTest::newRow("combo chosen by key") << "combo"
                                             << "key" << 1;
    }
    void userOnlyHandlers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(int, calls);
        QWidget form;
        int count = 0;
        // Counts runs through the captured reference to count.
        auto handler = [&count] { ++count; };
        QWidget *control = nullptr;
        if (kind == QLatin1String("combo")) {
            QComboBox *combo = FormKit::comboBox(&form, "cmb", 0, 0, 100, 21, {"01", "02", "03"});
            FormKit::onUserChange(combo, &form, handler);
            if (action == QLatin1String("code"))
                combo->setCurrentIndex(2);
            control = combo;
        } else {
            QAbstractButton *button = kind == QLatin1String("check")
                                          ? static_cast<QAbstractButton *>(
                                                FormKit::checkBox(&form, "chk", "A", 0, 0, 100, 18))
                                          : FormKit::radio(&form, "opt", "A", 0, 0, 100, 18);
            FormKit::onUserChange(button, &form, handler);
            if (action == QLatin1String("code"))
                button->setChecked(true);
            control = button;
        }
        form.show();
        // Clicks 6 pixels in from the left edge at half height, inside the control.
        if (action == QLatin1String("mouse"))
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        else if (action == QLatin1String("key"))
            QTest::keyClick(control, kind == QLatin1String("combo") ? Qt::Key_Down : Qt::Key_Space);
        QCOMPARE(count, calls);
    }

    void bindByHandlerName()
    {
        HandlerForm form;
        QPushButton *button = FormKit::pushButton(&form, "btnAceptar", "Aceptar", 0, 0, 80, 25);
        QComboBox *combo = FormKit::comboBox(&form, "cmbYear", 0, 30, 80, 21, {"2023", "2024"});
        // Binding by name returns true when the form has a handler of that name.
        QCOMPARE(FormKit::bind(button, &form, "btnAceptarClick"), true);
        QCOMPARE(FormKit::bind(combo, &form, "cmbYearChange"), true);
        // An unknown name logs the expected warning and returns false.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no handler btnOtroClick"));
        QCOMPARE(FormKit::bind(button, &form, "btnOtroClick"), false);

        button->click();
        // A change from code is not counted.
        combo->setCurrentIndex(1);
        // Up moves from item 1 back to item 0; this is the one change counted.
        QTest::keyClick(combo, Qt::Key_Up);
        // The button's click() counts as the single click.
        QCOMPARE(form.clicks, 1);
        QCOMPARE(form.changes, 1);
    }

    // The handler as a member of the form: it runs on the user's action only, like
    // the one bound by name, and a handler the form does not have cannot be bound
    // at all (checked here at compile time).
    void bindByMember()
    {
        HandlerForm form;
        QPushButton *button = FormKit::pushButton(&form, "btnAceptar", "Aceptar", 0, 0, 80, 25);
        QComboBox *combo = FormKit::comboBox(&form, "cmbYear", 0, 30, 80, 21, {"2023", "2024"});
        QCheckBox *check = FormKit::checkBox(&form, "chkTodo", "Todo", 0, 60, 80, 18);
        QCOMPARE(FormKit::bind(button, &form, &HandlerForm::btnAceptarClick), true);
        QCOMPARE(FormKit::bind(combo, &form, &HandlerForm::cmbYearChange), true);
        // A check box can be bound to a click handler as well.
        QCOMPARE(FormKit::bind(check, &form, &HandlerForm::btnAceptarClick), true);
        // A label has no user event to bind, so bind warns and returns false.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no user event on QLabel"));
        QCOMPARE(FormKit::bind(FormKit::label(&form, "lbl", "x", 0, 90, 20, 14), &form,
                               &HandlerForm::btnAceptarClick),
                 false);

        button->click();
        check->setChecked(true); // from code: nothing runs
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(form.clicks, 1);
        QCOMPARE(form.changes, 1);
        // click() on the check box runs the bound click handler, unlike setChecked.
        check->click();
        QCOMPARE(form.clicks, 2);

        static_assert(Bindable<HandlerForm, &HandlerForm::btnAceptarClick>);
        static_assert(!BindableByName<HandlerForm>); // no btnOtroClick
        static_assert(!Bindable<HandlerForm, &HandlerForm::takesYear>); // not a handler's shape
    }

    void datePickerFollowsSessionFormat()
    {
        // Resets first because cleanup leaves the date style alone.
        SessionFormat::resetDateStyle();
        QWidget form;
        DatePicker *picker = FormKit::datePicker(&form, "dtpInicio", 0, 0, 90, 21);
        picker->setDate(QDate(2024, 3, 5));
        QCOMPARE(picker->objectName(), QStringLiteral("dtpInicio"));
        QCOMPARE(picker->calendarPopup(), true);
        // The default style is month/day/two-digit year.
        QCOMPARE(picker->text(), QStringLiteral("03/05/24"));
        SessionFormat::switchToDayMonthLongYear();
        form.show();
        // After the style switch, the shown text changes once the form is shown, while the date
        // stays 5 March.
        QCOMPARE(picker->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(picker->date(), QDate(2024, 3, 5));
        // Resets so later tests start from the default style.
        SessionFormat::resetDateStyle();
    }

    // A date typed whole, at once, whatever day the picker showed before.
    void datePickerTakesATypedDate_data()
    {
        QTest::addColumn<bool>("dayMonth"); // the session's format: dd/MM/yyyy, else MM/dd/yy
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<bool>("selectAll"); // over the whole text, else from its start
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then"); // "", "enter" or "tab"
        QTest::addColumn<QDate>("expected");
        const QDate june15(2024, 6, 15);
        // The typed date replaces day, month and year at once, even though a 31st does not exist
        // in the shown June.
        QTest::newRow("31 July over a June date") << true << june15 << true << "31/07/2024"
                                                  << "" << QDate(2024, 7, 31);
        QTest::newRow("from the start, no selection") << true << june15 << false << "31/07/2024"
                                                      << "" << QDate(2024, 7, 31);
        // Digits alone fill day, month and year in order.
        QTest::newRow("digits only") << true << june15 << true << "31072024"
                                     << "" << QDate(2024, 7, 31);
        // A one-digit day or month is taken once Enter is pressed.
        QTest::newRow("one-digit day and month, Enter") << true << june15 << true << "5/7/2024"
                                                        << "enter" << QDate(2024, 7, 5);
        QTest::newRow("another year") << true << QDate(2024, 2, 15) << true << "30/01/2023"
                                      << "" << QDate(2023, 1, 30);
        // With only day and month typed, leaving by Tab keeps the shown year 2024.
        QTest::newRow("day and month only, Tab: the year stays")
            << true << june15 << true << "31/07"
            << "tab" << QDate(2024, 7, 31);
        // An impossible day leaves the shown date unchanged.
        QTest::newRow("no such day: the shown date stays") << true << june15 << true << "31/02/2024"
                                                           << "" << june15;
        // In the month-first style with a two-digit year, "24" is taken as 2024.
        QTest::newRow("month first, two-digit year") << false << june15 << true << "07/31/24"
                                                     << "" << QDate(2024, 7, 31);
        // Typed from the start without a selection over a February date, January 30 still goes in
        // whole.
        QTest::newRow("month first from a February date")
            << false << QDate(2024, 2, 15) << false << "01/30/24"
            << "" << QDate(2024, 1, 30);
    }
    void datePickerTakesATypedDate()
    {
        QFETCH(bool, dayMonth);
        QFETCH(QDate, shown);
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QFETCH(QDate, expected);
        if (dayMonth)
            SessionFormat::switchToDayMonthLongYear();
        else
            SessionFormat::resetDateStyle();
        QWidget form;
        DatePicker *picker = FormKit::datePicker(&form, "dtpFecha", 0, 0, 90, 21);
        auto *other = new QLineEdit(&form);
        // Placed below the 21-high picker so the two do not overlap; focus moves here for the Tab
        // case.
        other->move(0, 40);
        picker->setDate(shown);
        form.show();
        form.activateWindow();
        // Focus and typed keys need an active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        picker->setFocus();
        // Either the whole text is selected, or Home puts the cursor at its start.
        if (selectAll)
            picker->selectAll();
        else
            QTest::keyClick(picker, Qt::Key_Home);
        QTest::keyClicks(picker, typed);
        // Enter confirms in place; for Tab, focus moves to the other edit, which makes the picker
        // take the text.
        if (then == QLatin1String("enter"))
            QTest::keyClick(picker, Qt::Key_Return);
        else if (then == QLatin1String("tab"))
            other->setFocus();
        QCOMPARE(picker->date(), expected);
        // The shown text must be the expected date in the session's format.
        QCOMPARE(picker->text(), expected.toString(dayMonth ? "dd/MM/yyyy" : "MM/dd/yy"));
        // Resets the style so later tests see the default.
        SessionFormat::resetDateStyle();
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("application icon") << "quelvaro" << true;
        QTest::newRow("exit door") << "puertasalida" << true;
        QTest::newRow("accept") << "aceptar" << true;
        // Picture names ignore letter case.
        QTest::newRow("any letter case") << "PuertaSalida" << true;
        // An unknown name gives false, a null icon and a null pixmap.
        QTest::newRow("unknown") << "tacha33x" << false;
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QCOMPARE(FormKit::hasPicture(name), exists);
        QCOMPARE(FormKit::icon(name).isNull(), !exists);
        const QPixmap pm = FormKit::pixmap(name, QSize(16, 16));
        QCOMPARE(pm.isNull(), !exists);
        if (exists) {
            // Drawn, not blank.
            const QImage image = pm.toImage();
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 0;
            // More than 40 of the 256 pixels at 16 by 16 must be opaque, so a blank image fails.
            QVERIFY(opaque > 40);
        }
    }

    void windowsColours_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QColor>("colour");
        // Numbers hold red in the low byte, then green, then blue: 16777215 has all three at 255.
        QTest::newRow("white") << quint32(16777215) << QColor(255, 255, 255);
        // 8388608 is 128 × 65536, so blue alone is 128.
        QTest::newRow("navy") << quint32(8388608) << QColor(0, 0, 128);
        // 128 sits in the low byte, so only red is 128.
        QTest::newRow("maroon") << quint32(128) << QColor(128, 0, 0);
        QTest::newRow("red") << quint32(255) << QColor(255, 0, 0);
    }
    void windowsColours()
    {
        QFETCH(quint32, number);
        QFETCH(QColor, colour);
        QCOMPARE(FormKit::windowsColor(number), colour);
    }

    void formSettings_data()
    {
        QTest::addColumn<int>("border");
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("single") << int(FormKit::Border::Single) << true;
        QTest::newRow("dialog") << int(FormKit::Border::Dialog) << true;
        QTest::newRow("sizeable") << int(FormKit::Border::Sizeable) << false;
    }
    void formSettings()
    {
        QFETCH(int, border);
        QFETCH(bool, fixedSize);
        // At scale 1.5 the client size 383 × 194 becomes 574.5 × 291, shown as 575 × 291.
        FormKit::setScale(1.5);
        QWidget form;
        FormKit::FormSettings settings;
        settings.caption = QStringLiteral("Configuración de Empresas");
        settings.clientWidth = 383;
        settings.clientHeight = 194;
        settings.background = FormKit::windowsColor(16777215);
        settings.border = FormKit::Border(border);
        FormKit::setupForm(&form, settings);
        QCOMPARE(form.windowTitle(), settings.caption);
        QCOMPARE(form.size(), QSize(575, 291));
        // Single and dialog borders fix the size with equal minimum and maximum; sizeable does
        // not.
        QCOMPARE(form.minimumSize() == form.maximumSize(), fixedSize);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
        // The form's font must resolve to the family that "MS Sans Serif" maps to.
        QCOMPARE(QFontInfo(form.font()).family(), FormKit::mappedFamily("MS Sans Serif"));
    }
};

// The moc file included next is needed because HandlerForm and the test class are declared with
// Q_OBJECT in this source file.
QTEST_MAIN(TestFormKit)
#include "tst_formkit.moc"
