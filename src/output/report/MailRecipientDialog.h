#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// Asks to whom the report goes, with a subject and a few words.
class MailRecipientDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MailRecipientDialog(const QString &subject, QWidget *parent = nullptr);

    QString recipient() const;
    QString subject() const;
    QString body() const;

public slots:
    void btnEnviarClick();

private:
    QLineEdit *m_to = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_body = nullptr;
};
