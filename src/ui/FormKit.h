#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QIcon>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>

class ChartView;
class DatePicker;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

// Builds forms the way their designs give them: every control named, captioned and
// placed at pixel bounds that were laid out for "MS Sans Serif" 8 at 96 dpi. One scale
// factor for the whole program makes those bounds big enough for the fonts installed
// here, so texts fit without each form caring.
namespace FormKit {

// The pictures compiled into this library; call once from main() before any form
// asks for one (a static library's resources are not registered by themselves).
void initResources();

// ---- Scale -----------------------------------------------------------------------

// The factor applied to every design pixel: QUELVARO_SCALE when set to a positive
// number, else measured from the fonts. Needs a QGuiApplication; without one it is 1.
double scale();
// The factor the fonts call for, ignoring any override: how much wider and taller the
// mapped "MS Sans Serif" 8 draws than the original, never below 1, rounded up to 0.05.
double measuredScale();
// Fixes the factor (tests, a user preference); 0 goes back to the automatic one.
void setScale(double factor);

int scaled(int pixels);
// Scales the edges, not the sizes, so controls that touch in the design still touch.
QRect scaledRect(int left, int top, int width, int height);
void place(QWidget *widget, int left, int top, int width, int height);

// ---- Fonts -----------------------------------------------------------------------

// The installed family that stands in for a face the designs name ("MS Sans Serif",
// "Arial", "Arial Narrow", "Tahoma", "Lucida Console"); other faces pass through.
QString mappedFamily(const QString &face);
QFont font(const QString &face, int pointSize, bool bold = false);
// The design font of every form: "MS Sans Serif" 8, mapped.
QFont defaultFont();
// Makes defaultFont() the application's font.
void applyApplicationFont();

// ---- Forms -----------------------------------------------------------------------

// Border styles with the numbers the designs use.
enum class Border { None = 0, Single = 1, Sizeable = 2, Dialog = 3, Splash = 6 };

struct FormSettings
{
    QString caption;
    int left = 0; // on the screen, not scaled
    int top = 0;
    int clientWidth = 0; // design pixels, scaled
    int clientHeight = 0;
    QString fontFace = QStringLiteral("MS Sans Serif");
    int fontSize = 8;
    bool bold = false;
    QColor background; // invalid: the style's own
    Border border = Border::Sizeable;
    bool centred = false;
    QString icon; // picture name; empty: the application's icon
};

void setupForm(QWidget *form, const FormSettings &settings);
// Moves a form on the screen (design position, not scaled).
void moveForm(QWidget *form, int left, int top);
void centreForm(QWidget *form);
// Keeps a window on its screen's free area (without panels): smaller when it is
// bigger than that area (never below its minimum size), moved when it runs off it.
// The title bar and frame the window manager adds are allowed for.
void fitToScreen(QWidget *form);

// A colour given as a Windows RGB number (0x00BBGGRR): 16777215 white, 8388608 navy.
QColor windowsColor(quint32 bgr);

// ---- Pictures --------------------------------------------------------------------

// A picture by its resource name ("quelvaro", "puertasalida", "aceptar"); null when
// there is no such picture.
QIcon icon(const QString &name);
QPixmap pixmap(const QString &name, const QSize &size);
bool hasPicture(const QString &name);

// ---- Controls --------------------------------------------------------------------

enum EditOption {
    NoEditOption = 0,
    Password = 0x1,
    ReadOnly = 0x2,
    SelectAllOnEntry = 0x4,
    Numeric = 0x8,
    UpperCase = 0x10, // picture "@!"
};
using EditOptions = QFlags<EditOption>;

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top,
              int width, int height);
QLineEdit *edit(QWidget *parent, const QString &name, const QString &text, int left, int top,
                int width, int height, EditOptions options = NoEditOption, int maxLength = 0);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height);
// Radios with the same parent make one exclusive choice.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height);
QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height);
QComboBox *comboBox(QWidget *parent, const QString &name, int left, int top, int width, int height,
                    const QStringList &items = {});
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption, int left,
                        int top, int width, int height);
// A push button with a picture beside its caption; an empty picture name gives none.
QPushButton *bitmapButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &picture, int left, int top, int width, int height);
QProgressBar *progressBar(QWidget *parent, const QString &name, int left, int top, int width,
                          int height, int maximum = 100);
DatePicker *datePicker(QWidget *parent, const QString &name, int left, int top, int width,
                       int height);

// Advances a progress bar by step, never past its maximum.
void stepProgress(QProgressBar *bar, int step = 1);

// A list box: one choice among the items; the first item is current when there is one.
QListWidget *listBox(QWidget *parent, const QString &name, int left, int top, int width, int height,
                     const QStringList &items = {});

// A hyperlink: the caption as a link. A click opens url through the desktop shell
// (Platform::shell(), which tests replace with a recorder); with no url the click
// opens nothing and only what the form binds to the label's linkActivated runs.
QLabel *hyperlink(QWidget *parent, const QString &name, const QString &caption, const QString &url,
                  int left, int top, int width, int height);

// An image: the program's picture of that name ("GraficaPay", any letter case) or,
// when there is none, the picture file at that path (resolved as Paths::resolve),
// shown within the bounds keeping its proportions. A picture that is found nowhere
// leaves the image empty; setImage says so by returning false.
QLabel *image(QWidget *parent, const QString &name, const QString &picture, int left, int top,
              int width, int height);
bool setImage(QLabel *image, const QString &picture);

// A masked edit. In the picture, 9 stands for a digit, A for a letter and X for any
// character; other characters stand for themselves. The edit takes a beginning of
// the picture and nothing longer ("999": up to three digits). "@!" is no mask but
// turns the text to upper case (any length, or maxLength when given).
QLineEdit *maskedEdit(QWidget *parent, const QString &name, const QString &picture,
                      const QString &text, int left, int top, int width, int height,
                      int maxLength = 0);

// Rich text: shown as given, read-only unless editable (a mail text the user writes).
QTextEdit *richEdit(QWidget *parent, const QString &name, int left, int top, int width, int height,
                    bool editable = false);

// A chart picture (see ChartView), white until the form gives it a chart.
ChartView *chart(QWidget *parent, const QString &name, int left, int top, int width, int height);

// Selects the whole text whenever the edit gains the focus, by mouse or keyboard.
void selectAllOnEntry(QLineEdit *edit);

// ---- Handlers --------------------------------------------------------------------

// Change handlers that run on the user's action only: a click on a button, radio or
// check box, a choice in a combo box. Setting the state from code runs nothing.
QMetaObject::Connection onUserChange(QAbstractButton *button, const QObject *context,
                                     std::function<void()> handler);
QMetaObject::Connection onUserChange(QComboBox *combo, const QObject *context,
                                     std::function<void()> handler);

// Binds a control's user event to a handler of the form: buttons, radios and check
// boxes bind their click, combo boxes the user's choice. The handler runs for as long
// as the form lives. False (and a warning) when the control has no such event.
bool bindCall(QWidget *control, QObject *form, std::function<void()> handler);

// The form's handler as a member: bind(btnSalir, this, &TLogin::btnSalirClick). A
// handler renamed or misspelt does not compile.
template <typename Form, typename Owner>
requires std::derived_from<Form, Owner> && std::derived_from<Form, QObject>
bool bind(QWidget *control, Form *form, void (Owner::*handler)())
{
    return bindCall(control, form, [form, handler] { (form->*handler)(); });
}

// The handler given by name ("btnSalirClick"), a slot or invokable method of the form
// taking no arguments, for handlers that come from a table (the main window's report
// buttons take theirs from the permission table, by name as the toolkit's events name
// them). False (and a warning) when the form has no such handler or the control has
// no such event.
bool bind(QWidget *control, QObject *form, const char *handler);

} // namespace FormKit

Q_DECLARE_OPERATORS_FOR_FLAGS(FormKit::EditOptions)
