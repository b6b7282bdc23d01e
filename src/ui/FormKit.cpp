/*
 * Builds form controls from design coordinates. Each control gets an object name and a geometry
 * multiplied by one scale factor. That factor comes from setScale, else from an environment
 * variable, else from a measurement of the default font. Fonts named by a form are swapped for
 * installed families from a fixed list, and pictures are looked up in the bundled resources as SVG
 * or PNG and rendered at the device pixel ratio, with icons cached by name. bind and bindCall
 * connect signals that only user actions emit on buttons and combo boxes to form handlers, so
 * changes made from code never run those handlers.
 */
#include "ui/FormKit.h"

#include "ui/ChartView.h"
#include "ui/DatePicker.h"

#include "core/Paths.h"
#include "core/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <optional>

// Q_INIT_RESOURCE declares a function and must be used outside any namespace.
static void registerUiResources()
{
    // Registers the compiled resource bundle under :/images/; initResources calls this so that
    // later picture lookups can find the files.
    Q_INIT_RESOURCE(quelvaro_ui);
}

namespace FormKit {
namespace {

// Scale fixed by setScale; when set it wins over the environment and the measurement.
std::optional<double> g_fixedScale;
// Result of the font measurement, worked out once and reused for the rest of the run.
std::optional<double> g_measuredScale;

QString picturePath(const QString &name)
{
    // Trims and lowercases the name and tries SVG before PNG; for example " Save " looks for
    // :/images/save.svg, then :/images/save.png. An empty result means neither exists.
    const QString base = QStringLiteral(":/images/") + name.trimmed().toLower();
    for (const char *suffix : {".svg", ".png"}) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

QPixmap renderPicture(const QString &path, const QSize &size, qreal ratio)
{
    // An SVG is drawn into a pixmap of device pixels (size × ratio) that is marked with that
    // ratio. A 16×16 request at ratio 2 therefore holds 32×32 pixels but lays out as 16×16.
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        QPixmap pm(size * ratio);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        renderer.render(&painter);
        painter.end();
        pm.setDevicePixelRatio(ratio);
        return pm;
    }
    // A bitmap is scaled to fit inside size × ratio with its aspect ratio kept, so one side may
    // come out shorter than asked.
    return QPixmap(path).scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Puts the whole text up for replacement each time the edit is entered. Deferred,
// because a mouse press that brought the focus places the cursor after focus-in.
class SelectAllFilter : public QObject
{
public:
    explicit SelectAllFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus returning from a popup or from window activation keeps the current selection;
            // other entries, by tab or click, select everything.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });
        }
        // Always false, so the focus event still reaches the edit as usual.
        return false;
    }

private:
    QLineEdit *m_edit;
};

// Sets the object name and hands the widget back, so a control can be created and named in one
// expression.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Public entry for registering resources; it has to run before the first picture, icon or image
// lookup.
void initResources()
{
    registerUiResources();
}

// ---- Scale -----------------------------------------------------------------------

double measuredScale()
{
    // Cached after the first measurement made with a GUI application.
    if (g_measuredScale)
        return *g_measuredScale;
    // Without a GUI application no font can be measured. The result is then 1.0 and is not cached,
    // so a later call made with an application does measure.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;

    // Captions and the widths the original font gives them (autosized labels of the
    // original layouts), and that font's line height. Texts that fit these fit the
    // designs' bounds.
    struct Sample
    {
        const char *text;
        double width;
    };
    // Each caption with the width in pixels it had in the design font; measured advance divided by
    // that width tells how much wider the current font draws it.
    static const Sample samples[] = {
        {"Nombre del Servidor", 97}, {"Base de Datos", 71}, {"Usuario", 37}, {"Password", 47}};
    // Line height in pixels of the design font; the height ratio below is compared against it.
    const double originalHeight = 13.0;

    const QFontMetricsF metrics(defaultFont());
    // The factor ends up as the largest of the height ratio and every width ratio, so all the
    // sample captions fit once scaled.
    double factor = metrics.height() / originalHeight;
    for (const Sample &sample : samples)
        factor = std::max(factor, metrics.horizontalAdvance(QString::fromLatin1(sample.text)) /
                                      sample.width);
    // Rounded up to the next 0.05 and never below 1: a ratio of 1.23 gives ceil(24.6)/20 = 1.25.
    // The small subtraction keeps a product that float error puts just above a whole number, such
    // as 25.0000001, at 25 instead of 26.
    factor = std::max(1.0, std::ceil(factor * 20.0 - 1e-6) / 20.0);
    g_measuredScale = factor;
    return factor;
}

double scale()
{
    if (g_fixedScale)
        return *g_fixedScale;
    bool ok = false;
    // The environment variable is read on every call and is used only when it parses as a positive
    // number, such as "1.5"; otherwise the measured factor applies.
    const double fromEnv = qEnvironmentVariable("QUELVARO_SCALE").toDouble(&ok);
    if (ok && fromEnv > 0)
        return fromEnv;
    return measuredScale();
}

void setScale(double factor)
{
    // A positive factor fixes the scale. Zero or a negative value removes it, which hands the
    // choice back to the environment variable or the measurement.
    if (factor > 0)
        g_fixedScale = factor;
    else
        g_fixedScale.reset();
}

int scaled(int pixels)
{
    // Rounds to the nearest pixel, with halves going away from zero: 15 at scale 1.1 is 16.5,
    // which becomes 17.
    return static_cast<int>(std::lround(pixels * scale()));
}

QRect scaledRect(int left, int top, int width, int height)
{
    const int x = scaled(left);
    const int y = scaled(top);
    // Width and height come from scaled edges, not from scaling the width itself, so controls that
    // share an edge in the design still meet. At scale 1.5, left 3 and width 3 give x = 5 and
    // right edge scaled(6) = 9, a width of 4. A neighbour at left 6 then starts at 9, whereas
    // scaling the width alone would give 5 and overlap it.
    return QRect(x, y, scaled(left + width) - x, scaled(top + height) - y);
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(scaledRect(left, top, width, height));
}

// ---- Fonts -----------------------------------------------------------------------

QString mappedFamily(const QString &face)
{
    // Design face names, lowercased, each mapped to substitutes in order of preference. A face not
    // listed is returned unchanged.
    static const QHash<QString, QStringList> candidates = {
        {QStringLiteral("ms sans serif"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("arial narrow"),
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
          QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("tahoma"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("lucida console"),
         {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
          QStringLiteral("Noto Mono")}},
    };
    const auto it = candidates.constFind(face.trimmed().toLower());
    if (it == candidates.constEnd())
        return face;
    // Installed families are queried only when a GUI application exists; without one the first
    // choice is returned.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // A family installed by several foundries is listed as "Name [foundry]".
        const QStringList installed = QFontDatabase::families();
        for (const QString &family : *it) {
            for (const QString &entry : installed) {
                // Only the part before " [" is compared, case-insensitively. The full entry,
                // foundry included, is returned, so the font asks for that foundry's family.
                const qsizetype bracket = entry.indexOf(QLatin1String(" ["));
                const QStringView name =
                    QStringView(entry).left(bracket < 0 ? entry.size() : bracket);
                if (name.compare(family, Qt::CaseInsensitive) == 0)
                    return entry;
            }
        }
    }
    // Nothing of ours is installed: the first choice, for the font matcher to substitute.
    return it->first();
}

QFont font(const QString &face, int pointSize, bool bold)
{
    QFont f(mappedFamily(face));
    // A point size of zero or less falls back to 8.
    f.setPointSize(pointSize > 0 ? pointSize : 8);
    f.setBold(bold);
    return f;
}

QFont defaultFont()
{
    // Design default face at 8 points; measuredScale measures with this font, so the scale follows
    // whatever family it maps to.
    return font(QStringLiteral("MS Sans Serif"), 8);
}

void applyApplicationFont()
{
    // Every widget inherits this font unless a form sets its own through setupForm.
    QApplication::setFont(defaultFont());
}

// ---- Forms -----------------------------------------------------------------------

void setupForm(QWidget *form, const FormSettings &settings)
{
    form->setWindowTitle(settings.caption);
    form->setFont(font(settings.fontFace, settings.fontSize, settings.bold));
    // The background is filled only when a valid colour is given; otherwise the inherited palette
    // stays.
    if (settings.background.isValid()) {
        QPalette pal = form->palette();
        pal.setColor(QPalette::Window, settings.background);
        form->setPalette(pal);
        form->setAutoFillBackground(true);
    }
    if (!settings.icon.isEmpty())
        form->setWindowIcon(icon(settings.icon));

    // Keeps a Dialog or Tool type already set on the form. Any other type, a plain child widget
    // included, becomes a top-level Window.
    Qt::WindowFlags type = form->windowFlags() & Qt::WindowType_Mask;
    if (type != Qt::Dialog && type != Qt::Tool)
        type = Qt::Window;
    // CustomizeWindowHint turns off the default decorations, so only the hints added by the border
    // style appear.
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint;
    // None and Splash get no frame. Single and Dialog get a title, system menu and close button
    // with a fixed-size hint. Sizeable adds minimise and maximise.
    switch (settings.border) {
    case Border::None:
    case Border::Splash:
        flags |= Qt::FramelessWindowHint;
        break;
    case Border::Single:
    case Border::Dialog:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint;
        break;
    case Border::Sizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint;
        break;
    }
    // setWindowFlags hides a widget that is already visible, so a form set up after being shown
    // has to be shown again.
    form->setWindowFlags(flags);

    // The design client size is scaled. Only a sizeable form can be resized by the user; every
    // other border fixes the form at this size.
    const QSize client(scaled(settings.clientWidth), scaled(settings.clientHeight));
    if (settings.border == Border::Sizeable)
        form->resize(client);
    else
        form->setFixedSize(client);

    // Placement runs after sizing because centring depends on the size just set; explicit left and
    // top are used unscaled.
    if (settings.centred)
        centreForm(form);
    else
        moveForm(form, settings.left, settings.top);
}

void moveForm(QWidget *form, int left, int top)
{
    form->move(left, top);
}

void centreForm(QWidget *form)
{
    // Uses the form's own screen, else the primary one; with no screen at all the form stays where
    // it is.
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    // A hidden form is centred by its client size, since its frame geometry may not include
    // decorations yet.
    if (!form->isVisible())
        frame.setSize(form->size());
    // Centred within the available geometry, which leaves out areas the desktop reserves for its
    // panels.
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

void fitToScreen(QWidget *form)
{
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window manager has framed a window its frame is unknown: a title
    // bar and thin borders are assumed.
    QMargins frame(4, 32, 4, 4);
    // Once the window manager has framed a visible form, frame and client geometry differ, and the
    // real margins replace the assumed ones.
    if (form->isVisible() && form->frameGeometry() != form->geometry()) {
        const QRect outer = form->frameGeometry();
        const QRect inner = form->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    // Each side is shrunk to the area less the frame, but never below the form's minimum, so a
    // large minimum can still overflow the area.
    const int width = std::max(
        form->minimumWidth(), std::min(form->width(), area.width() - frame.left() - frame.right()));
    const int height =
        std::max(form->minimumHeight(),
                 std::min(form->height(), area.height() - frame.top() - frame.bottom()));
    if (width != form->width() || height != form->height())
        form->resize(width, height);
    // The window's outer top left corner, kept inside the area.
    const int outerWidth = width + frame.left() + frame.right();
    const int outerHeight = height + frame.top() + frame.bottom();
    const QPoint at = form->pos();
    // The outer corner is pulled back inside the area. For an area spanning x 0 to 1919 and an
    // outer width of 800, x is capped at 1120, and a negative x becomes 0. When the window is
    // wider than the area, keeping the left edge visible wins.
    const int left = std::max(area.left(), std::min(at.x(), area.right() + 1 - outerWidth));
    const int top = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outerHeight));
    if (QPoint(left, top) != at)
        form->move(left, top);
}

// Unpacks a colour with red in the low byte, green in the second and blue in the third; the top
// byte is ignored. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor windowsColor(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// ---- Pictures --------------------------------------------------------------------

bool hasPicture(const QString &name)
{
    return !picturePath(name).isEmpty();
}

QPixmap pixmap(const QString &name, const QSize &size)
{
    const QString path = picturePath(name);
    if (path.isEmpty())
        return QPixmap();
    // Takes the application's device pixel ratio, not that of the screen a given widget is on; the
    // ratio stays 1.0 without a GUI application.
    qreal ratio = 1.0;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        ratio = app->devicePixelRatio();
    return renderPicture(path, size, ratio);
}

QIcon icon(const QString &name)
{
    // Keyed by trimmed, lowercased name. Unknown names are cached too, as null icons, so the
    // resource lookup happens only once per name.
    static QHash<QString, QIcon> cache;
    const QString key = name.trimmed().toLower();
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QIcon result;
    if (!picturePath(key).isEmpty()) {
        // Rendered at the usual sizes; no dependence on an icon-engine plugin.
        for (int side : {16, 20, 24, 32, 48, 64, 128})
            result.addPixmap(pixmap(key, QSize(side, side)));
    }
    cache.insert(key, result);
    return result;
}

// ---- Controls --------------------------------------------------------------------

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top,
              int width, int height)
{
    auto *w = named(new QLabel(caption, parent), name);
    // Design labels start at their top edge, like the original's static texts.
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(w, left, top, width, height);
    return w;
}

void selectAllOnEntry(QLineEdit *edit)
{
    // The filter is parented to the edit and is deleted with it; calling this twice installs two
    // filters.
    edit->installEventFilter(new SelectAllFilter(edit));
}

QLineEdit *edit(QWidget *parent, const QString &name, const QString &text, int left, int top,
                int width, int height, EditOptions options, int maxLength)
{
    auto *w = named(new QLineEdit(parent), name);
    // A maxLength of zero or less leaves Qt's default limit in place.
    if (maxLength > 0)
        w->setMaxLength(maxLength);
    // The length limit is set before the text, so the initial text is cut to it as well.
    w->setText(text);
    if (options & Password)
        w->setEchoMode(QLineEdit::Password);
    if (options & ReadOnly)
        w->setReadOnly(true);
    if (options & SelectAllOnEntry)
        selectAllOnEntry(w);
    if (options & Numeric) {
        w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Accepts an optional minus sign, digits and at most one point, each part optional, so
        // partial input such as "-" or ".5" passes. The point is the only decimal separator
        // accepted.
        w->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), w));
    }
    if (options & UpperCase) {
        // textEdited fires only for user edits, so text set from code stays as given.
        QObject::connect(w, &QLineEdit::textEdited, w, [w](const QString &typed) {
            const QString upper = typed.toUpper();
            if (upper != typed) {
                // setText moves the cursor to the end, so the cursor is saved and restored to keep
                // typing in the middle of the text where it was.
                const int cursor = w->cursorPosition();
                w->setText(upper);
                w->setCursorPosition(cursor);
            }
        });
    }
    place(w, left, top, width, height);
    return w;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    auto *w = named(new QCheckBox(caption, parent), name);
    place(w, left, top, width, height);
    return w;
}

QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    auto *w = named(new QRadioButton(caption, parent), name);
    place(w, left, top, width, height);
    return w;
}

QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    auto *w = named(new QGroupBox(caption, parent), name);
    place(w, left, top, width, height);
    return w;
}

QComboBox *comboBox(QWidget *parent, const QString &name, int left, int top, int width, int height,
                    const QStringList &items)
{
    auto *w = named(new QComboBox(parent), name);
    w->addItems(items);
    // The design height is that of the closed box.
    place(w, left, top, width, height);
    return w;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption, int left,
                        int top, int width, int height)
{
    auto *w = named(new QPushButton(caption, parent), name);
    // With autoDefault off, a focused button does not become the dialog's default for Enter.
    w->setAutoDefault(false);
    place(w, left, top, width, height);
    return w;
}

QPushButton *bitmapButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &picture, int left, int top, int width, int height)
{
    QPushButton *w = pushButton(parent, name, caption, left, top, width, height);
    if (!picture.isEmpty()) {
        w->setIcon(icon(picture));
        // The icon side is the button height less scaled(10), at least 16 and at most scaled(20).
        // At scale 1 a 30-pixel button gets min(20, max(16, 20)) = 20, and a 22-pixel one gets 16.
        const int side = std::min(scaled(20), std::max(16, w->height() - scaled(10)));
        w->setIconSize(QSize(side, side));
    }
    return w;
}

QProgressBar *progressBar(QWidget *parent, const QString &name, int left, int top, int width,
                          int height, int maximum)
{
    auto *w = named(new QProgressBar(parent), name);
    // Starts empty with its text hidden; stepProgress advances it.
    w->setRange(0, maximum);
    w->setValue(0);
    w->setTextVisible(false);
    place(w, left, top, width, height);
    return w;
}

DatePicker *datePicker(QWidget *parent, const QString &name, int left, int top, int width,
                       int height)
{
    auto *w = named(new DatePicker(parent), name);
    place(w, left, top, width, height);
    return w;
}

void stepProgress(QProgressBar *bar, int step)
{
    // Clamped into range, so a step past either end stops there: 95 plus 10 with a maximum of 100
    // gives 100.
    bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
}

QListWidget *listBox(QWidget *parent, const QString &name, int left, int top, int width, int height,
                     const QStringList &items)
{
    auto *w = named(new QListWidget(parent), name);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->addItems(items);
    // The first item is made current, so a list with items never starts without a selection.
    if (w->count() > 0)
        w->setCurrentRow(0);
    place(w, left, top, width, height);
    return w;
}

QLabel *hyperlink(QWidget *parent, const QString &name, const QString &caption, const QString &url,
                  int left, int top, int width, int height)
{
    auto *w = label(parent, name, QString(), left, top, width, height);
    w->setTextFormat(Qt::RichText);
    // Qt never activates a link with an empty address: a link that only runs
    // the form's handler points at itself.
    const QString href = url.isEmpty() ? QStringLiteral("#") + name : url;
    w->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), caption.toHtmlEscaped()));
    // The label opens nothing by itself. A real address is opened through the platform shell
    // below, while a "#name" link only emits linkActivated for the form's handler.
    w->setOpenExternalLinks(false);
    w->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    w->setCursor(Qt::PointingHandCursor);
    if (!url.isEmpty()) {
        QObject::connect(w, &QLabel::linkActivated, w,
                         [url] { Platform::shell()->open(QUrl::fromUserInput(url)); });
    }
    return w;
}

bool setImage(QLabel *image, const QString &picture)
{
    // Uses the label's current size, so the label has to be placed before this is called, as
    // image() does.
    const QSize size = image->size();
    QPixmap pm;
    // A bundled picture name is preferred; any other non-empty text is treated as a file path
    // resolved by Paths. When neither yields a picture, the label is cleared and the result is
    // false.
    if (hasPicture(picture)) {
        pm = pixmap(picture, size);
    } else if (!picture.trimmed().isEmpty()) {
        const QPixmap file(Paths::resolve(picture));
        if (!file.isNull())
            pm = file.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    image->setPixmap(pm);
    return !pm.isNull();
}

QLabel *image(QWidget *parent, const QString &name, const QString &picture, int left, int top,
              int width, int height)
{
    auto *w = named(new QLabel(parent), name);
    w->setAlignment(Qt::AlignCenter);
    place(w, left, top, width, height);
    setImage(w, picture);
    return w;
}

namespace {

// The picture as a pattern that takes any beginning of it.
QString maskPattern(const QString &picture)
{
    QString pattern;
    // Built from the end backwards, each character's class nested with the rest inside an optional
    // group, so only beginnings of the picture match. "99A" becomes
    // (?:[0-9](?:[0-9](?:\p{L})?)?)?, which accepts "", "1", "12" and "12b" but rejects "1b".
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        QString one;
        // 9 is a digit, A any letter and X any character, either case; every other character has
        // to be typed as itself.
        if (c == QLatin1Char('9'))
            one = QStringLiteral("[0-9]");
        else if (c.toUpper() == QLatin1Char('A'))
            one = QStringLiteral("\\p{L}");
        else if (c.toUpper() == QLatin1Char('X'))
            one = QStringLiteral(".");
        else
            one = QRegularExpression::escape(QString(c));
        pattern = QStringLiteral("(?:") + one + pattern + QStringLiteral(")?");
    }
    return pattern;
}

} // namespace

QLineEdit *maskedEdit(QWidget *parent, const QString &name, const QString &picture,
                      const QString &text, int left, int top, int width, int height, int maxLength)
{
    // "@!" means free text forced to upper case, with no mask.
    if (picture == QLatin1String("@!"))
        return edit(parent, name, text, left, top, width, height, UpperCase, maxLength);
    // The picture's length caps the text, and a smaller maxLength cuts the picture as well:
    // picture "9999" with maxLength 2 allows two digits.
    const int length =
        maxLength > 0 ? std::min<int>(maxLength, picture.size()) : static_cast<int>(picture.size());
    QLineEdit *w = edit(parent, name, QString(), left, top, width, height, NoEditOption, length);
    w->setValidator(new QRegularExpressionValidator(
        QRegularExpression(maskPattern(picture.left(length)),
                           QRegularExpression::UseUnicodePropertiesOption),
        w));
    w->setText(text);
    return w;
}

QTextEdit *richEdit(QWidget *parent, const QString &name, int left, int top, int width, int height,
                    bool editable)
{
    auto *w = named(new QTextEdit(parent), name);
    // Rich text pasted in arrives as plain text.
    w->setAcceptRichText(false);
    w->setReadOnly(!editable);
    place(w, left, top, width, height);
    return w;
}

ChartView *chart(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *w = named(new ChartView(parent), name);
    place(w, left, top, width, height);
    return w;
}

// ---- Handlers --------------------------------------------------------------------

QMetaObject::Connection onUserChange(QAbstractButton *button, const QObject *context,
                                     std::function<void()> handler)
{
    // clicked, not toggled: setChecked() from code must not run the handler.
    return QObject::connect(button, &QAbstractButton::clicked, context,
                            [handler = std::move(handler)](bool) { handler(); });
}

QMetaObject::Connection onUserChange(QComboBox *combo, const QObject *context,
                                     std::function<void()> handler)
{
    // activated, not currentIndexChanged: setCurrentIndex() from code must not run it.
    return QObject::connect(combo, &QComboBox::activated, context,
                            [handler = std::move(handler)](int) { handler(); });
}

bool bind(QWidget *control, QObject *form, const char *handler)
{
    // "()" is appended and the signature normalised, so only a method taking no arguments that is
    // known to the meta-object system is found. For example, bind(b, form, "onSave") looks for
    // onSave().
    const QByteArray signature =
        QMetaObject::normalizedSignature((QByteArray(handler) + "()").constData());
    const int index = form->metaObject()->indexOfMethod(signature.constData());
    // A missing handler is logged and nothing is connected.
    if (index < 0) {
        qWarning("FormKit::bind: %s has no handler %s", form->metaObject()->className(),
                 signature.constData());
        return false;
    }
    const QMetaMethod method = form->metaObject()->method(index);
    // The form serves as connection context, so the connection ends when the form is destroyed;
    // the handler is invoked directly within the signal's call.
    return bindCall(control, form, [form, method] { method.invoke(form, Qt::DirectConnection); });
}

bool bindCall(QWidget *control, QObject *form, std::function<void()> handler)
{
    // Only buttons and combo boxes are handled; any other control logs a warning. The result tells
    // whether a connection was made.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return static_cast<bool>(onUserChange(button, form, std::move(handler)));
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return static_cast<bool>(onUserChange(combo, form, std::move(handler)));
    qWarning("FormKit::bind: no user event on %s", control->metaObject()->className());
    return false;
}

} // namespace FormKit
