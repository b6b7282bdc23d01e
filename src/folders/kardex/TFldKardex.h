#pragma once

#include "app/TFormFolder.h"
#include "folders/kardex/Kardex.h"

#include <QHash>

class ArrayBrowse;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The employee record card ("Kardex"): the people of the chosen companies at
// the top, the current person's personal, employment and Infonavit data, the
// eight histories of the month range in tabs, and the printed card. The page
// shows the list's current row; a change of the month range counts once
// "Actualizar" is pressed or another person is chosen.
class TFldKardex : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldKardex(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now: the current row's person and the month range.
    ParametrosKardex parametros() const;

public slots:
    // Loads the card of the list's current person (the month range as it stands).
    void arrayKardexChange();
    void BtnRefreshClick();
    // Asks whether to print the lines of earnings and deductions, then prints.
    void BtnImprimeKardexClick();

protected:
    // Fills the list and the years, chooses January to December of the latest
    // year and shows the first person.
    void FormInitialize() override;

private:
    QLineEdit *campo(QWidget *parent, const QString &name, int left, int top, int width,
                     bool autoSelect);
    // Every field and grid emptied, then the person shown.
    void limpia();
    void muestra(const Kardex::Tarjeta &tarjeta);

    bool m_iniciando = false;
    QComboBox *m_oComboMesInicial = nullptr;
    QComboBox *m_oComboAyoInicial = nullptr;
    QComboBox *m_oComboMesFinal = nullptr;
    QComboBox *m_oComboAyoFinal = nullptr;
    ArrayBrowse *m_arrayKardex = nullptr;
    QGroupBox *m_grpNomina = nullptr;
    ArrayBrowse *m_arraygrpNomina = nullptr;
    QTabWidget *m_oFolder1 = nullptr;
    QHash<QString, QLineEdit *> m_campos; // by name
    QList<ArrayBrowse *> m_historias;     // IMSS, payments, absences, vacations, languages,
                                          // schooling, courses
};

// Registers the page "Kardex" with the main window's folders.
void registraCarpetaKardex();
