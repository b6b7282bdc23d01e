/*
 * Builds the main working window of a session. It is a scrollable painted background that carries
 * the company header, a tab folder and one report button per entry of Permisos::funciones(), each
 * with a muted caption and a stop marker, plus a footer and a menu bar. CreateForm places every
 * control at design coordinates through FormKit, and FormInitialize then fills the header, creates
 * the session's mdlRH and mdlGeneraExcel objects and applies permissions. ValidaPermisos shows
 * either each button or its stop marker, and abreFuncion checks the same m_permisos list before
 * opening a folder page. Every resize of the background runs acomoda. The button, marker, caption
 * and action lists share one index, which the lookup methods read as a block letter's distance
 * from 'A'.
 */
#include "app/TPrincipal.h"

#include "app/Permisos.h"
#include "app/Principal.h"
#include "app/Sesion.h"
#include "app/TBusMultiples.h"
#include "app/TEmpresa.h"
#include "app/TEncabezadoReportes.h"
#include "app/TFrmAbout.h"
#include "app/mdlUsuario.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/mdlRH.h"
#include "output/xls/mdlGeneraExcel.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// Used for the header rule, the top of the report column's gradient, the footer band and the title
// text.
const QColor kNavy(0x1f, 0x3f, 0x77);
const QColor kHeader(0xe3, 0xea, 0xf4);
const QColor kGold(0xe9, 0xb4, 0x25);

// The design's client area, and the lowest the window's layout goes before the
// area scrolls: the report column and the folder whole, a narrow footer.
constexpr int kAnchoDiseno = 1026;
// acomoda measures growth against this height. A taller area enlarges the folder, and a lower one
// takes its room from the footer.
constexpr int kAltoDiseno = 723;
// Set as the background's minimum height. At a scale of one the footer is then 660 - 620 = 40
// pixels high, which makes acomoda switch the exit button to its icon-only form.
constexpr int kAltoMinimo = 660;

// The window's own drawing: a light header band, the report column on the left
// and the footer band, behind the controls. The footer starts where the layout
// puts it (footerTop); column and footer reach down to whatever height there is.
class Fondo : public QWidget
{
public:
    explicit Fondo(QWidget *parent) : QWidget(parent) {}

    // Top of the footer band in pixels. acomoda rewrites it before calling update, so paintEvent
    // draws the band where the layout put it rather than at the fixed design offset.
    int footerTop = 0;
    // Runs after each resize, once the base class has handled the event. CreateForm points it at
    // acomoda, so the layout follows the scroll area stretching this widget.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xf4, 0xf6, 0xfa));
        // Design rectangles are scaled first and then widened with setRight(width()), so the
        // header and its rule span a window wider than the design.
        QRect header = FormKit::scaledRect(0, 0, 1026, 50);
        header.setRight(width());
        p.fillRect(header, kHeader);
        QRect rule = FormKit::scaledRect(0, 49, 1026, 2);
        rule.setRight(width());
        p.fillRect(rule, kNavy);
        const int bottom = height();
        // The gradient runs from the column's real top to its real bottom, so a taller window
        // spreads the shading instead of cutting it off.
        QRect column = FormKit::scaledRect(0, 51, 214, 651);
        column.setBottom(bottom);
        QLinearGradient shade(column.topLeft(), column.bottomLeft());
        shade.setColorAt(0, kNavy);
        shade.setColorAt(1, QColor(0x15, 0x2c, 0x55));
        p.fillRect(column, shade);
        QRect footer = FormKit::scaledRect(214, 620, 812, 82);
        // moveTop places the band at footerTop, and setBottom then pulls its lower edge to the
        // widget's bottom, so the band fills whatever lies below the footer's top.
        footer.moveTop(footerTop);
        footer.setBottom(bottom);
        footer.setRight(width());
        p.fillRect(footer, kNavy);
        // Drawn after the footer band, so the two-pixel gold line stays visible on the band's top
        // edge.
        QRect gold = FormKit::scaledRect(214, 620, 812, 2);
        gold.moveTop(footerTop);
        gold.setRight(width());
        p.fillRect(gold, kGold);
        // The product's name above the report column.
        p.setPen(kNavy);
        p.setFont(FormKit::font(QStringLiteral("Arial"), 18, true));
        p.drawText(FormKit::scaledRect(8, 4, 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("QUELVARO"));
        // Under the last report button, when the window leaves room for it.
        QRect tagline = FormKit::scaledRect(8, 664, 200, 30);
        // The tagline's bottom sits 9 scaled pixels above the widget's bottom. At a scale of one
        // and the design height of 723, its top is 723 - 9 - 30 + 1 = 685, so the text is drawn.
        // At the minimum height of 660 its top would be 622, which is under 640, so the text is
        // skipped.
        tagline.moveBottom(bottom - FormKit::scaled(9));
        if (tagline.top() >= FormKit::scaled(640)) {
            p.setPen(QColor(0xb8, 0xc6, 0xdd));
            p.setFont(FormKit::font(QStringLiteral("Arial"), 8));
            p.drawText(tagline, Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Nómina y Recursos Humanos"));
        }
    }
};

// Makes a black, 12-point Arial label, left-aligned and vertically centred. It serves both the
// captions and the value fields, and returns the label so the value fields can be kept and
// realigned.
QLabel *headerLabel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                    int width, int height)
{
    QLabel *label = FormKit::label(parent, name, text, left, top, width, height);
    label->setFont(FormKit::font(QStringLiteral("Arial"), 12));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

TPrincipal::TPrincipal(const QString &numeroEmpresa, const QString &nombreEmpresa,
                       const QString &RFC, const QString &RegistroPatronal, QWidget *parent)
    : TFrmMainMaster(parent), m_numeroEmpresa(numeroEmpresa), m_nombreEmpresa(nombreEmpresa),
      m_RFC(RFC), m_RegistroPatronal(RegistroPatronal)
{
    // CreateForm must run first, because FormInitialize writes into the labels and hides buttons
    // that CreateForm creates.
    CreateForm();
    FormInitialize();
}

// Resize events reach acomoda while this method is still running. acomoda returns early until the
// exit button and the folder exist, which is why the exit button is created near the end.
void TPrincipal::CreateForm()
{
    setObjectName(QStringLiteral("TPrincipal"));
    FormKit::FormSettings form;
    form.caption = QStringLiteral("ZUNT - QUELVARO");
    form.left = 221;
    form.top = 0;
    form.clientWidth = 1026;
    form.clientHeight = 723;
    FormKit::setupForm(this, form);

    // The design's picture is the whole client area. It stretches with the window;
    // below its smallest size (a low screen) the area scrolls instead of the window
    // running off the screen.
    auto *fondo = new Fondo(this);
    // The background is kept as a plain QWidget; acomoda casts it back to Fondo to set footerTop.
    m_oImage1 = fondo;
    m_oImage1->setObjectName(QStringLiteral("oImage1"));
    // The minimum size is what makes the scroll area show scroll bars instead of squeezing the
    // layout below the design width or the lowest height.
    m_oImage1->setMinimumSize(FormKit::scaled(kAnchoDiseno), FormKit::scaled(kAltoMinimo));
    fondo->footerTop = FormKit::scaled(620);
    fondo->resized = [this] { acomoda(); };
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("areaPrincipal"));
    area->setFrameShape(QFrame::NoFrame);
    // With a resizable widget, the scroll area stretches the background to the viewport when there
    // is room, and that fires Fondo's resize hook.
    area->setWidgetResizable(true);
    area->setWidget(m_oImage1);
    setCentralWidget(area);
    QWidget *image = m_oImage1;

    // The folder is a child of the background, so it scrolls with everything else.
    // setFolderControl hands it to the base class, whose oFolder() acomoda checks and resizes.
    auto *folder = new QTabWidget(image);
    folder->setObjectName(QStringLiteral("oFolder"));
    folder->setDocumentMode(false);
    folder->setTabsClosable(true);
    FormKit::place(folder, 216, 52, 786, 566);
    setFolderControl(folder);

    // Header: the painted captions of the original become labels of our own.
    headerLabel(image, QStringLiteral("lblTituloEmpresa"), QStringLiteral("Empresa:"), 216, 4, 72,
                19);
    headerLabel(image, QStringLiteral("lblTituloRegistroPatronal"),
                QStringLiteral("Registro Patronal:"), 216, 28, 144, 19);
    headerLabel(image, QStringLiteral("lblTituloRFC"), QStringLiteral("RFC:"), 560, 28, 38, 19);
    // The number keeps its right edge; the texts get the room a full name or RFC needs.
    m_lblEmpresa = headerLabel(image, QStringLiteral("lblEmpresa"), QString(), 290, 4, 24, 19);
    m_lblEmpresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblNombreEmpresa =
        headerLabel(image, QStringLiteral("lblNombreEmpresa"), QString(), 336, 4, 554, 19);
    m_lblRegistroPatronal =
        headerLabel(image, QStringLiteral("lblRegistroPatronal"), QString(), 364, 28, 104, 19);
    m_lblRFC = headerLabel(image, QStringLiteral("lblRFC"), QString(), 600, 28, 160, 19);

    // The three Ver buttons and the report-header button are shown only when FormInitialize finds
    // the company name to be MULTIPLE.
    m_btnVerEmpresas = FormKit::bitmapButton(image, QStringLiteral("btnVerEmpresas"),
                                             QStringLiteral("Ver"), QString(), 468, 3, 62, 21);
    m_btnVerRP = FormKit::bitmapButton(image, QStringLiteral("btnVerRP"), QStringLiteral("Ver"),
                                       QString(), 472, 28, 62, 21);
    m_btnVerRFC = FormKit::bitmapButton(image, QStringLiteral("btnVerRFC"), QStringLiteral("Ver"),
                                        QString(), 764, 28, 62, 21);

    // acomoda recomputes this geometry, shifting the button right by the width beyond the design.
    m_btnCambiarEmpresa = FormKit::pushButton(image, QStringLiteral("btnCambiarEmpresa"),
                                              QStringLiteral("Cambiar\nEmpresa"), 900, 8, 82, 38);
    m_btnCambiarEmpresa->setFlat(true);
    m_btnCambiarEmpresa->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #1f3f77; border: 1px solid #14294f;"
                       " border-radius: 4px; font-weight: bold; }"
                       "QPushButton:hover { background: #2c5aa0; }"));

    // Report buttons with their captions, and the stop marker of each.
    // Every caption starts where a stop marker ends, whatever the button's own left edge.
    const QString reportStyle = QStringLiteral(
        "QPushButton { color: white; background: transparent; border: none; text-align: left;"
        " padding-left: %1px; font-weight: bold; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 40); }"
        "QPushButton:pressed { background: rgba(255, 255, 255, 70); }");
    // Each Funcion entry supplies a button's name, caption, geometry, stop-marker top, block
    // letter and handler slot name. The button, caption and marker lists filled below keep this
    // list's index.
    const QList<Funcion> &funciones = Permisos::funciones();
    for (qsizetype i = 0; i < funciones.size(); ++i) {
        const Funcion &f = funciones.at(i);
        // Neighbours in the design overlap by a couple of pixels; ours stop short.
        int height = f.height;
        // Example: an entry at top 60 with height 44, followed by one at top 102, gets min(44, 102
        // - 60 - 2) = 40. The last entry keeps its own height.
        if (i + 1 < funciones.size())
            height = std::min(height, funciones.at(i + 1).top - f.top - 2);
        QPushButton *button =
            FormKit::pushButton(image, f.boton, f.texto, f.left, f.top, f.width, height);
        button->setFlat(true);
        // The padding places the text at design x 48 whatever the button's left edge. A button at
        // left 10 gets 38 scaled pixels of padding, so its text lines up with the muted caption
        // and follows the stop marker.
        button->setStyleSheet(reportStyle.arg(FormKit::scaled(48 - f.left)));
        button->setFont(FormKit::font(QStringLiteral("Arial"), 9, true));
        button->setCursor(Qt::PointingHandCursor);
        // The handler arrives as a slot name in text and is converted to Latin-1 bytes for
        // FormKit::bind. The header declares one such slot per letter from A to M, each calling
        // abreFuncion.
        FormKit::bind(button, this, f.handler.toLatin1().constData());
        m_botones.append(button);

        // Has the same text, top and height as the button, starting at x 48. When ValidaPermisos
        // hides the button, this muted caption shows in its place. Its object name ends in the
        // block letter.
        QLabel *blocked = FormKit::label(image, QStringLiteral("lblBloquea") + f.bloque, f.texto,
                                         48, f.top, 166, height);
        blocked->setFont(FormKit::font(QStringLiteral("Arial"), 9, true));
        blocked->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette muted = blocked->palette();
        muted.setColor(QPalette::WindowText, QColor(0x8e, 0x9f, 0xbd));
        blocked->setPalette(muted);
        m_textosBloqueados.append(blocked);

        // The marker is at most 42 design pixels high and never taller than the clipped row
        // height.
        QPushButton *stop =
            FormKit::bitmapButton(image, QStringLiteral("BtnBloquea") + f.bloque, QString(),
                                  QStringLiteral("stop"), 8, f.stopTop, 38, std::min(42, height));
        stop->setFlat(true);
        stop->setFocusPolicy(Qt::NoFocus);
        stop->setIconSize(QSize(FormKit::scaled(26), FormKit::scaled(26)));
        stop->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; }"));
        stop->setToolTip(QStringLiteral("Sin permiso"));
        m_bloqueos.append(stop);
    }

    // The footer items are created at design positions here; acomoda moves them to the real
    // footer.
    m_btnConfiguracionReportes =
        FormKit::pushButton(image, QStringLiteral("btnConfiguracionReportes"),
                            QStringLiteral("Encabezado de Reportes"), 316, 652, 190, 21);
    m_btnConfiguracionReportes->setFlat(true);
    m_btnConfiguracionReportes->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8, true));
    m_btnConfiguracionReportes->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid #e9b425;"
        " border-radius: 3px; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 40); }"));
    m_btnConfiguracionReportes->setIcon(FormKit::icon(QStringLiteral("editar")));

    // Shows Principal::ultimaActualizacion(), set in FormInitialize.
    m_oLabel1 = FormKit::label(image, QStringLiteral("oLabel1"), QString(), 512, 654, 300, 17);
    m_oLabel1->setFont(FormKit::font(QStringLiteral("Arial"), 10));
    QPalette white = m_oLabel1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_oLabel1->setPalette(white);

    // A tool button can put its text under the icon; acomoda switches to icon-only when the footer
    // is low.
    m_btnSalir = new QToolButton(image);
    m_btnSalir->setObjectName(QStringLiteral("btnSalir"));
    m_btnSalir->setText(QStringLiteral("SALIR"));
    m_btnSalir->setIcon(FormKit::icon(QStringLiteral("puertasalida")));
    m_btnSalir->setIconSize(QSize(FormKit::scaled(30), FormKit::scaled(30)));
    m_btnSalir->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_btnSalir->setAutoRaise(true);
    m_btnSalir->setFont(FormKit::font(QStringLiteral("Arial"), 8, true));
    m_btnSalir->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: none; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 40); border-radius: 4px; }"));
    FormKit::place(m_btnSalir, 948, 624, 46, 62);

    FormKit::bind(m_btnCambiarEmpresa, this, &TPrincipal::btnCambiarEmpresaClick);
    FormKit::bind(m_btnVerEmpresas, this, &TPrincipal::btnVerEmpresasClick);
    FormKit::bind(m_btnVerRP, this, &TPrincipal::btnVerRPClick);
    FormKit::bind(m_btnVerRFC, this, &TPrincipal::btnVerRFCClick);
    FormKit::bind(m_btnConfiguracionReportes, this, &TPrincipal::btnConfiguracionReportesClick);
    FormKit::bind(m_btnSalir, this, &TPrincipal::btnSalirClick);

    CreateMenu();
    // The client area is the design's, below the menu bar.
    resize(width(), height() + menuBar()->sizeHint().height());
    // A small minimum lets the window shrink well below the design size; the scroll area covers
    // the difference.
    setMinimumSize(FormKit::scaled(480), FormKit::scaled(320));
}

void TPrincipal::acomoda()
{
    // Both are null during the early resize events fired from CreateForm.
    if (!m_btnSalir || !oFolder())
        return; // still being built
    // Growth beyond the design goes to the folder area; the footer follows the
    // bottom edge and the buttons on the right the right edge. Below the design's
    // height the footer gives up its spare room first.
    const int dw = std::max(0, m_oImage1->width() - FormKit::scaled(kAnchoDiseno));
    // Can be negative. grow clamps it, so the folder never shrinks below the design; the footer
    // absorbs the shortfall instead.
    const int dh = m_oImage1->height() - FormKit::scaled(kAltoDiseno);
    const int grow = std::max(0, dh);
    QRect folder = FormKit::scaledRect(216, 52, 786, 566);
    folder.setWidth(folder.width() + dw);
    folder.setHeight(folder.height() + grow);
    oFolder()->setGeometry(folder);
    m_btnCambiarEmpresa->setGeometry(FormKit::scaledRect(900, 8, 82, 38).translated(dw, 0));

    auto *fondo = static_cast<Fondo *>(m_oImage1);
    // Example: a height of 823 gives grow = 100, so the footer starts at 720.
    const int footerTop = FormKit::scaled(620) + grow;
    fondo->footerTop = footerTop;
    // The footer's actual height, for example 723 - 620 = 103 at the design height and scale one.
    const int footer = m_oImage1->height() - footerTop;
    // An item of the footer at its design offset, or centred in a lower footer.
    const auto inFooter = [&](QWidget *w, int left, int top, int width, int height, int dx) {
        QRect r = FormKit::scaledRect(left, top, width, height);
        const int offset = r.top() - FormKit::scaled(620);
        r.setHeight(std::min(r.height(), footer - FormKit::scaled(4)));
        r.moveTop(footerTop +
                  std::min(offset, std::max(FormKit::scaled(2), (footer - r.height()) / 2)));
        w->setGeometry(r.translated(dx, 0));
    };
    inFooter(m_btnConfiguracionReportes, 316, 652, 190, 21, 0);
    inFooter(m_oLabel1, 512, 654, 300, 17, 0);
    // Only the exit button gets dw, so it follows the right edge while the other two footer items
    // stay put.
    inFooter(m_btnSalir, 948, 624, 46, 62, dw);
    // A low footer has no room for the text under the door: it goes beside it.
    const bool low = m_btnSalir->height() < FormKit::scaled(56);
    m_btnSalir->setToolButtonStyle(low ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    m_btnSalir->setToolTip(low ? QStringLiteral("Salir") : QString());
    // Repaints so Fondo draws the footer band at the new footerTop.
    m_oImage1->update();
}

void TPrincipal::CreateMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("oMenu1"));

    QMenu *opciones = bar->addMenu(QStringLiteral("Opciones"));
    QAction *printer = opciones->addAction(QStringLiteral("Impresora"));
    printer->setStatusTip(QStringLiteral(
        "Selección y configruración de la impresora por defecto para todos los informes"));
    connect(printer, &QAction::triggered, this, &TPrincipal::Impresora);
    opciones->addSeparator();
    QAction *leave = opciones->addAction(QStringLiteral("Salir\tAlt+F4"));
    leave->setStatusTip(QStringLiteral("Abandonar la aplicación"));
    connect(leave, &QAction::triggered, this, &TPrincipal::btnSalirClick);

    m_oMenu1 = bar->addMenu(QStringLiteral("Funciones"));
    m_oMenu1->setObjectName(QStringLiteral("mnuFunciones"));
    const QList<Funcion> &funciones = Permisos::funciones();
    // Menu items follow each entry's orden value, not the list order. Twelve slots serve as the
    // menu positions, and entries with a negative orden get no item.
    QList<const Funcion *> byOrder(12, nullptr);
    for (const Funcion &f : funciones) {
        if (f.orden >= 0)
            byOrder[f.orden] = &f;
    }
    // Sized like the function list and left null where an entry has no menu item. ValidaPermisos
    // tests for that null before enabling an item.
    for (int i = 0; i < funciones.size(); ++i)
        m_acciones.append(nullptr);
    for (const Funcion *f : byOrder) {
        // Separators go between items, not before the first one.
        if (!m_oMenu1->isEmpty())
            m_oMenu1->addSeparator();
        QAction *action = m_oMenu1->addAction(f->menu);
        action->setStatusTip(f->estado);
        const QString bloque = f->bloque;
        // The block letter is captured by value so each action opens its own family through the
        // permission check in abreFuncion.
        connect(action, &QAction::triggered, this, [this, bloque] { abreFuncion(bloque); });
        // Stored by letter, for example "B" at index 1, so that the action's index matches the
        // button lists' index.
        m_acciones[f->bloque.at(0).unicode() - 'A'] = action;
    }
    m_oMenu1->setDefaultAction(m_acciones.first());
    m_oMenu1->addSeparator();
    // Added after the per-letter items. It is not in m_acciones, so ValidaPermisos leaves it
    // enabled.
    QAction *chart = m_oMenu1->addAction(QStringLiteral("Organigrama"));
    chart->setObjectName(QStringLiteral("mnuOrganigrama"));
    connect(chart, &QAction::triggered, this, &TPrincipal::Organigrama);

    QMenu *help = bar->addMenu(QStringLiteral("?"));
    QAction *manual = help->addAction(QStringLiteral("Ayuda"));
    manual->setStatusTip(QStringLiteral("Manual de ayuda"));
    connect(manual, &QAction::triggered, this, &TPrincipal::Ayuda);
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("Acerca de ZUNT..."));
    about->setStatusTip(QStringLiteral("ZUNT es una marca registrada de ZUNT Sistemas."));
    connect(about, &QAction::triggered, this, &TPrincipal::AcercaDe);
}

QPushButton *TPrincipal::botonReporte(const QString &bloque) const
{
    // Reads only the first character: "A" gives 0 and "M" gives 12. An empty string, or a letter
    // outside the list's range, returns nullptr.
    const int i = bloque.isEmpty() ? -1 : bloque.at(0).unicode() - 'A';
    return i >= 0 && i < m_botones.size() ? m_botones.at(i) : nullptr;
}

QPushButton *TPrincipal::marcaBloqueo(const QString &bloque) const
{
    // Same letter-to-index mapping as botonReporte, applied to the stop markers.
    const int i = bloque.isEmpty() ? -1 : bloque.at(0).unicode() - 'A';
    return i >= 0 && i < m_bloqueos.size() ? m_bloqueos.at(i) : nullptr;
}

QAction *TPrincipal::accionMenu(const QString &bloque) const
{
    // Same mapping, but the result can also be null for the entry that has no menu item.
    const int i = bloque.isEmpty() ? -1 : bloque.at(0).unicode() - 'A';
    return i >= 0 && i < m_acciones.size() ? m_acciones.at(i) : nullptr;
}

void TPrincipal::FormInitialize()
{
    m_lblEmpresa->setText(m_numeroEmpresa);
    m_lblNombreEmpresa->setText(m_nombreEmpresa);
    m_lblRegistroPatronal->setText(m_RegistroPatronal);
    m_lblRFC->setText(m_RFC);

    // Assigns fresh objects, replacing any the session held before, for example after a change of
    // company.
    AppData &session = appData();
    session.oRH = std::make_shared<mdlRH>();
    session.oXLS = std::make_shared<mdlGeneraExcel>();
    m_oLabel1->setText(Principal::ultimaActualizacion());

    // Compares the trimmed name with MULTIPLE. The three Ver buttons and the report-header button
    // are shown only then.
    const bool varias = m_lblNombreEmpresa->text().trimmed() == QLatin1String("MULTIPLE");
    for (QWidget *w :
         {static_cast<QWidget *>(m_btnVerEmpresas), static_cast<QWidget *>(m_btnVerRP),
          static_cast<QWidget *>(m_btnVerRFC), static_cast<QWidget *>(m_btnConfiguracionReportes)})
        w->setVisible(varias);
    // With the "Ver" button beside it the name is "MULTIPLE": it keeps to its design width.
    if (varias)
        FormKit::place(m_lblNombreEmpresa, 336, 4, 130, 19);

    Principal::llenaEncabezado();
    // Runs after CreateForm and CreateMenu have filled the buttons, markers, captions and actions
    // it toggles.
    ValidaPermisos();
    FormKit::moveForm(this, 170, 5);
    BaseInitialize();
    // Whatever the design or the saved placement says, the window fits the screen.
    FormKit::fitToScreen(this);
}

void TPrincipal::ValidaPermisos()
{
    // Gives the permission check a default user when the session has none yet.
    if (!appData().oUsuario)
        appData().oUsuario = std::make_shared<mdlUsuario>();
    m_permisos = Permisos::ValidaPermisos(*appData().oUsuario);
    // Walks the permission list by index. The button, marker and muted caption at each index were
    // created in that same order in CreateForm. A denied entry hides its button and shows its
    // marker and caption.
    for (qsizetype i = 0; i < m_permisos.size(); ++i) {
        const bool granted = m_permisos.at(i);
        m_botones.at(i)->setVisible(granted);
        m_bloqueos.at(i)->setVisible(!granted);
        m_textosBloqueados.at(i)->setVisible(!granted);
        // The menu opens what the button opens, under the same permission.
        if (m_acciones.at(i))
            m_acciones.at(i)->setEnabled(granted);
    }
}

// Both the menu actions and the per-letter slots come here. The block must be known to Permisos
// and its permission granted, so a slot reached while its button is hidden still does nothing.
void TPrincipal::abreFuncion(const QString &bloque)
{
    const Funcion *f = Permisos::funcion(bloque);
    const int i = bloque.at(0).unicode() - 'A';
    if (!f || i >= m_permisos.size() || !m_permisos.at(i))
        return;
    OpenFolderPage(f->pagina);
}

void TPrincipal::FormActivate()
{
    // Closes the window when the session's cIniciado flag holds ".t.". It is checked each time the
    // window becomes active.
    if (appData().cIniciado == QLatin1String(".t."))
        close();
}

void TPrincipal::changeEvent(QEvent *event)
{
    TFrmMainMaster::changeEvent(event);
    // The base class handles the event first; only activation, not deactivation, triggers the
    // check.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TPrincipal::closeEvent(QCloseEvent *event)
{
    // Every close ends the session, including the close made while changing company.
    Principal::cierraSesion();
    event->accept();
}

void TPrincipal::btnSalirClick()
{
    close();
}

// The sequence is: save the quit flag and turn it off, create the company dialog, close this
// window (ending the session), reconnect, run the dialog, then restore the flag.
void TPrincipal::btnCambiarEmpresaClick()
{
    Principal::borraSeleccion();
    // Between this window closing and the company form showing no window is
    // visible: that must not end the program.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TEmpresa empresa;
    close();
    Principal::reconecta();
    empresa.exec();
    QGuiApplication::setQuitOnLastWindowClosed(quits);
    // Leaving company selection without a choice ends the program.
    bool anyVisible = false;
    // Looks for any visible top-level window other than this closed one. Restoring the flag does
    // not quit by itself, so quit is called explicitly when nothing is left open and quitting was
    // enabled.
    for (QWidget *w : QApplication::topLevelWidgets())
        anyVisible = anyVisible || (w->isVisible() && w != this);
    if (!anyVisible && quits)
        QCoreApplication::quit();
}

void TPrincipal::btnVerEmpresasClick()
{
    // Each Ver button opens the same search dialog modally, with its own kind string: Empresa, RP
    // or RFC.
    TBusMultiples(QStringLiteral("Empresa"), this).exec();
}

void TPrincipal::btnVerRPClick()
{
    TBusMultiples(QStringLiteral("RP"), this).exec();
}

void TPrincipal::btnVerRFCClick()
{
    TBusMultiples(QStringLiteral("RFC"), this).exec();
}

void TPrincipal::btnConfiguracionReportesClick()
{
    // Opens the report-header dialog modally; this button is visible only for multiple companies.
    TEncabezadoReportes(this).exec();
}

void TPrincipal::AcercaDe()
{
    TFrmAbout about(this);
    about.exec();
}

void TPrincipal::Ayuda()
{
    // Shows only a message; no manual is opened.
    MsgInfo(QStringLiteral("Archivo no encontrado.\rManual en desarrollo."));
}

void TPrincipal::Organigrama()
{
    // Shows only a message; the menu item has no other effect.
    MsgInfo(QStringLiteral("En Desarrollo."));
}

void TPrincipal::Impresora()
{
    QPrinter printer;
    // Preselects the saved printer name, when one is set.
    if (!cPrinter().isEmpty())
        printer.setPrinterName(cPrinter());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Impresora"));
    // The choice is stored only on accept; cancelling leaves the saved printer unchanged.
    if (dialog.exec() == QDialog::Accepted)
        setPrinter(printer.printerName());
}
