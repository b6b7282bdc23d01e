#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QTabWidget;
class TFrmMainMaster;

// The base of every report folder: a page of the main window's tab strip.
//
// A folder derives from this class, builds its controls in CreateForm and is
// registered by page name (FolderRegistry). The main window makes it with
// its factory and calls New with its tab strip:
//
//     class TFldPasivo : public TFormFolder {
//         void CreateForm(bool lCreate) override {
//             if (lCreate) { setWindowTitle("Pasivo Laboral"); Create(folderControl()); }
//             … controls with this page as parent …
//         }
//         void FormInitialize() override { … fill the lists … }
//     };
//
// The session (connection, gateway objects, temporary key, header values) is
// read from AppData; oFrmMain() is the main window.
class TFormFolder : public QWidget
{
    Q_OBJECT

public:
    explicit TFormFolder(QWidget *parent = nullptr);
    ~TFormFolder() override;

    // Creates the page on the tab strip: CreateForm(true), then OnInitialize.
    void New(QTabWidget *oParent);
    // Appends the page as the last tab, captioned with the window title, and
    // marks it open; called by CreateForm.
    void Create(QTabWidget *oParent);
    virtual void CreateForm(bool lCreate) = 0;

    // Makes this page the current tab and gives it the focus.
    void Select();
    // Removes the page from the tab strip, unless its close handler refuses;
    // true when it went.
    bool Close();

    // Non-visual parts (queries, timers) the page owns, each at most once; they
    // end with the page, the last added first.
    void InsertComponent(QObject *o);
    void RemoveComponent(QObject *o);
    const QList<QPointer<QObject>> &aComponents() const { return m_components; }

    bool lOpen() const { return m_open; }
    bool lClosing() const { return m_closing; }
    QTabWidget *folderControl() const { return m_folder; }
    TFrmMainMaster *oFrmMain() const;

protected:
    // OnInitialize: once, after the controls exist.
    virtual void FormInitialize() {}
    // OnClose: set lClose to false to keep the page.
    virtual void FormClose(bool &lClose) { Q_UNUSED(lClose); }
    // OnSize.
    virtual void FormResize(int nSizeType, int nClientWidth, int nClientHeight);

    void resizeEvent(QResizeEvent *event) override;

private:
    void Free();

    QTabWidget *m_folder = nullptr;
    QList<QPointer<QObject>> m_components;
    QPointer<QWidget> m_lastFocus;
    bool m_open = false;
    bool m_closing = false;
};
