#pragma once
#include "platform/ui/Form.h"
#include <QKeySequence>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
namespace forms { class TNumEdit; }
namespace printing {
class PreviewFindBar;
class PreviewSidePanel;
}
namespace db { class Query; }
namespace report {
class Report;
class Viewer;
}

// The report preview window: the generated pages with page navigation, a page-number box,
// a zoom choice, a status line and printing. Modal; the caller releases it after Execute.
class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);

    // Attaches the report to the viewer and shows the window modally, maximised; returns when
    // the window closes. The report must outlive the call.
    void Execute(report::Report& Report);

    // The report has been generated into the viewer during the current showing.
    bool Executed = false;

    // Handlers, named after control and event.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    // Ctrl+F: the find bar, with the focus in its text box.
    void Localizar1Click();
    // Shows or hides the side panel with the outline and the page thumbnails.
    void B_IndiceClick();
    // The report as a PDF file (title and bookmarks), or its query's rows as a workbook, where
    // the save dialog says, after asking before replacing a file.
    void ExportaPdf1Click();
    void ExportaPlanilha1Click();

    QFrame* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QWidget* ToolButton7;
    QWidget* Panel4;
    QFrame* Panel2;
    QLabel* Label2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    forms::TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QLabel* Label3;
    QComboBox* AdrockComboBox1;
    report::Viewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;
    // Beyond the designed window: the find bar, the side panel and its button. Both are
    // hidden when the window opens, so it opens as designed.
    QToolButton* B_Indice;
    QAction* Localizar1;
    printing::PreviewFindBar* FindBar;
    printing::PreviewSidePanel* PanelIndice;
    // Beyond the designed window: the export button beside the print button, and its menu
    // (also in the pop-up menu). The workbook needs a report read from a query.
    QToolButton* B_Exportar;
    QMenu* MenuExportar;
    QAction* ExportaPdf1;
    QAction* ExportaPlanilha1;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createToolBar();
    void createPageGroup();
    void createZoomGroup();
    void createStatusLine();
    void createPopupMenu();
    void connectHandlers();
    void createExportMenu();
    // The save dialog over a name made of the report's title; nothing when cancelled.
    // The query the report reads, or nullptr.
    db::Query* reportQuery() const;
    std::optional<QString> chooseExportFile(const QString& caption, const QString& filter, const QString& extension);
    QAction* addMenuItem(const char* name, const QString& caption, const QKeySequence& shortcut,
                         void (TF_Preview::*handler)());
};

extern TF_Preview* F_Preview;
