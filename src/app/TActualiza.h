#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small window shown while the database scripts run. Shown modally, it
// brings the database up to date and closes itself.
class TActualiza : public QDialog
{
    Q_OBJECT

public:
    explicit TActualiza(QWidget *parent = nullptr);

    QLabel *oLabel1() const { return m_oLabel1; }
    QProgressBar *oProgressBar1() const { return m_oProgressBar1; }

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateForm();

    QLabel *m_oLabel1 = nullptr;
    QProgressBar *m_oProgressBar1 = nullptr;
    bool m_started = false;
};
