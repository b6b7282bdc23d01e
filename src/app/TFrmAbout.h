#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;

// The about box: the maker's logo, name, update date, web site and legal
// notice. It closes by itself after one second, or at once on a click or a key;
// the window it was opened over is disabled meanwhile.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *mainWindow = nullptr);

    QTimer *timer() const { return m_timer; }

public slots:
    // The timer's action: the box closes and the main window is usable again.
    void TiempoCumplido();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateForm();

    QPointer<QWidget> m_mainWindow;
    QTimer *m_timer = nullptr;
};
