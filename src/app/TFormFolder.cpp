#include "app/TFormFolder.h"

#include "app/TFrmMainMaster.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTabWidget>

TFormFolder::TFormFolder(QWidget *parent) : QWidget(parent)
{
    // The control of the page that last had the focus gets it back when the page does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && isAncestorOf(now))
            m_lastFocus = now;
    });
}

TFormFolder::~TFormFolder() = default;

void TFormFolder::New(QTabWidget *oParent)
{
    m_folder = oParent;
    CreateForm(true);
    // The page joined the tab strip before its controls were made; controls made
    // under a widget already shown stay hidden until shown themselves.
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        if (!control->isWindow() && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
    }
    FormInitialize();
}

void TFormFolder::Create(QTabWidget *oParent)
{
    m_folder = oParent;
    // The tab strip sizes the page to its client area, whatever bounds the folder set.
    m_folder->addTab(this, windowTitle());
    m_open = true;
}

TFrmMainMaster *TFormFolder::oFrmMain() const
{
    return m_folder ? qobject_cast<TFrmMainMaster *>(m_folder->window()) : nullptr;
}

void TFormFolder::Select()
{
    if (!m_folder)
        return;
    m_folder->setCurrentWidget(this);
    if (m_lastFocus)
        m_lastFocus->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool TFormFolder::Close()
{
    m_closing = true;
    bool lClose = true;
    FormClose(lClose);
    if (!lClose) {
        m_closing = false;
        return false;
    }
    Free();
    return true;
}

void TFormFolder::Free()
{
    for (qsizetype i = m_components.size() - 1; i >= 0; --i)
        delete m_components.at(i).data();
    m_components.clear();
    m_open = false;
    if (m_folder) {
        const int index = m_folder->indexOf(this);
        if (index >= 0)
            m_folder->removeTab(index);
    }
    hide();
    deleteLater();
}

void TFormFolder::InsertComponent(QObject *o)
{
    if (o && !m_components.contains(o))
        m_components.append(o);
}

void TFormFolder::RemoveComponent(QObject *o)
{
    m_components.removeAll(o);
}

void TFormFolder::FormResize(int nSizeType, int nClientWidth, int nClientHeight)
{
    Q_UNUSED(nSizeType);
    Q_UNUSED(nClientWidth);
    Q_UNUSED(nClientHeight);
}

void TFormFolder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize(0, event->size().width(), event->size().height());
}
