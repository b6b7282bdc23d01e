/*
 * Builds the organisation chart page. The page has only an untitled group box holding a notice
 * label and an image. It has no slots and loads no data.
 */
#include "folders/empleados/TFldOrganigrama.h"

#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>

TFldOrganigrama::TFldOrganigrama(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldOrganigrama"));
}

void TFldOrganigrama::CreateForm(bool lCreate)
{
    // As on the other pages, title, font, size and Create run only when lCreate is true. The group
    // box, label and image are added on every call.
    if (lCreate) {
        // The design's bounds (220, 120, 770 × 518) only size it before the tab strip.
        setWindowTitle(QStringLiteral("Organigrama"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(754), FormKit::scaled(480));
        Create(folderControl());
    }
    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 12, 8, 730, 450);
    QLabel *oLabel1 = FormKit::label(
        oGroupBox1, QStringLiteral("oLabel1"),
        QStringLiteral("Esta opción aún se encuentra en desarrollo, disculpe las molestias."), 128,
        260, 466, 24);
    oLabel1->setFont(FormKit::font(QStringLiteral("Arial Narrow"), 14));
    FormKit::image(oGroupBox1, QStringLiteral("oImage1"), QStringLiteral("ZUNTnew1"), 268, 172, 182,
                   62);
}
