#pragma once

#include <QList>
#include <QString>

#include <functional>

// Every message box of the program goes through one sink. The GUI installs one
// that shows boxes; tests and the command line install one that records.

enum class MsgKind { Info, Stop, Alert, YesNo };

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void show(MsgKind kind, const QString &title, const QString &text) = 0;
    virtual bool ask(const QString &title, const QString &text) = 0;
};

// Application title: the title of every box that is given none.
QString applicationTitle();

// Installs a sink (not owned); nullptr restores the default, which records
// into a process-wide recorder and answers "no".
void setMessageSink(MessageSink *sink);
MessageSink *messageSink();

void MsgInfo(const QString &text, const QString &title = QString());
void MsgStop(const QString &text, const QString &title = QString());
void MsgAlert(const QString &text, const QString &title = QString());
bool MsgYesNo(const QString &text, const QString &title = QString());

// Keeps every message in order; answers questions from a script (then the
// default answer once the script is used up).
class MessageRecorder : public MessageSink
{
public:
    struct Entry
    {
        MsgKind kind;
        QString title;
        QString text;
        bool operator==(const Entry &) const = default;
    };

    void show(MsgKind kind, const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;

    void scriptAnswers(const QList<bool> &answers) { m_answers = answers; }
    void setDefaultAnswer(bool answer) { m_defaultAnswer = answer; }
    void setEcho(std::function<void(const Entry &)> echo) { m_echo = std::move(echo); }

    const QList<Entry> &entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    Entry last() const { return m_entries.isEmpty() ? Entry{MsgKind::Info, {}, {}} : m_entries.last(); }
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
    QList<bool> m_answers;
    bool m_defaultAnswer = false;
    std::function<void(const Entry &)> m_echo;
};

// Installs a recorder for the lifetime of a scope and restores the previous sink.
class ScopedMessageRecorder : public MessageRecorder
{
public:
    ScopedMessageRecorder() : m_previous(messageSink()) { setMessageSink(this); }
    ~ScopedMessageRecorder() override { setMessageSink(m_previous); }
    ScopedMessageRecorder(const ScopedMessageRecorder &) = delete;
    ScopedMessageRecorder &operator=(const ScopedMessageRecorder &) = delete;

private:
    MessageSink *m_previous;
};
