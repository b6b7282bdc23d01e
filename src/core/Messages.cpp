/*
 * Routes every message box and yes/no question through one sink: the installed one, or else a
 * process-wide MessageRecorder built on first use. An empty title is replaced by the application
 * title before the sink sees it. The recorder keeps each message in order and echoes it to an
 * optional callback.
 */
#include "core/Messages.h"

namespace {
MessageRecorder &defaultRecorder()
{
    static MessageRecorder recorder;
    return recorder;
}
MessageSink *g_sink = nullptr;

QString titleOr(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}
} // namespace

QString applicationTitle()
{
    return QStringLiteral("Quelvaro");
}

void setMessageSink(MessageSink *sink)
{
    g_sink = sink;
}

MessageSink *messageSink()
{
    return g_sink ? g_sink : &defaultRecorder();
}

void MsgInfo(const QString &text, const QString &title)
{
    messageSink()->show(MsgKind::Info, titleOr(title), text);
}

void MsgStop(const QString &text, const QString &title)
{
    messageSink()->show(MsgKind::Stop, titleOr(title), text);
}

void MsgAlert(const QString &text, const QString &title)
{
    messageSink()->show(MsgKind::Alert, titleOr(title), text);
}

bool MsgYesNo(const QString &text, const QString &title)
{
    return messageSink()->ask(titleOr(title), text);
}

void MessageRecorder::show(MsgKind kind, const QString &title, const QString &text)
{
    m_entries.append({kind, title, text});
    if (m_echo)
        m_echo(m_entries.last());
}

bool MessageRecorder::ask(const QString &title, const QString &text)
{
    m_entries.append({MsgKind::YesNo, title, text});
    if (m_echo)
        m_echo(m_entries.last());
    // Scripted answers are used first in, first out: a script of {true, false} answers yes, then
    // no, then the default answer for every later question.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return m_defaultAnswer;
}
