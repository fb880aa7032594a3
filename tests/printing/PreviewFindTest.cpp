// The preview's find bar and side panel, driven by key presses and clicks as a user would.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "support/Shots.h"
#include "forms/NumEdit.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/PreviewFindBar.h"
#include "printing/PreviewSidePanel.h"
#include "printing/U_Preview.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace printingtest;

class PreviewFindTest : public ::testing::Test {
protected:
    PreviewFindTest() : preview(std::make_unique<TF_Preview>()) {}

    report::Viewer& viewer() { return *preview->ppViewer1; }
    QLineEdit& findBox() { return *preview->FindBar->edtLocalizar; }

    void type(const QString& text, Qt::KeyboardModifiers enter = Qt::NoModifier)
    {
        findBox().selectAll();
        QTest::keyClicks(&findBox(), text);
        QTest::keyClick(&findBox(), Qt::Key_Return, enter);
    }

    // Page p's labels are p * 1000 + line (lines 1 to 40), one lot a page.
    SampleReport sample{300};
    std::unique_ptr<TF_Preview> preview;
};

TEST_F(PreviewFindTest, CtrlFFindsForwardBackwardAndOnPagesNotMadeYet)
{
    runPreview(*preview, sample.report(), [&] {
        EXPECT_FALSE(preview->FindBar->isVisible()) << "the window opens as designed";
        EXPECT_FALSE(preview->PanelIndice->isVisible());

        QTest::keyClick(preview->NumEdit1, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(preview->FindBar->isVisible());
        EXPECT_TRUE(findBox().hasFocus());

        // Page 250 is not made when the search starts; the viewer turns to it once it is.
        ASSERT_LT(viewer().pageCount(), 250);
        type("250017");
        ASSERT_TRUE(waitUntil([&] { return viewer().matchPage() == 250; }));
        EXPECT_EQ(viewer().absolutePageNo(), 250);
        EXPECT_EQ(preview->NumEdit1->text(), "250");
        EXPECT_EQ(preview->FindBar->L_Resultado->text(), "Página 250");
        const QRectF first = viewer().matchBox();
        EXPECT_GT(first.top(), 22.0) << "a detail line, below the page header";
        testsupport::keepShot(preview.get(), "preview-find");

        // Labels of page 12: Enter goes down the page, Shift+Enter back up.
        type("1201");   // 12010 to 12019, lot 1201 on page 201, 212010 to 212019
        ASSERT_TRUE(waitUntil([&] { return viewer().matchPage() == 12; }))
            << "past the last page it goes on from the first";
        const QRectF line10 = viewer().matchBox();
        QTest::keyClick(&findBox(), Qt::Key_Return);
        EXPECT_EQ(viewer().matchPage(), 12);
        EXPECT_GT(viewer().matchBox().top(), line10.top());
        QTest::keyClick(&findBox(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(viewer().matchBox(), line10);
        QTest::mouseClick(preview->FindBar->B_Anterior, Qt::LeftButton);
        EXPECT_EQ(viewer().matchPage(), 212) << "before page 1 it goes on from the last page made";
        EXPECT_TRUE(viewer().matchBox().left() > 30.0) << "212019, the last label that holds the text";

        ASSERT_TRUE(waitUntil([&] { return viewer().complete(); }));
        const int shown = viewer().absolutePageNo();
        type("999999");
        EXPECT_EQ(viewer().matchPage(), 0);
        EXPECT_EQ(preview->FindBar->L_Resultado->text(), "\"999999\" não foi encontrado no relatório.");
        EXPECT_EQ(viewer().absolutePageNo(), shown) << "the page shown stays";
        testsupport::keepShot(preview.get(), "preview-not-found");
    });
}

TEST_F(PreviewFindTest, SidePanelListsLotsAndPagesAndTurnsToTheOneClicked)
{
    runPreview(*preview, sample.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return viewer().complete(); }));
        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        ASSERT_TRUE(preview->PanelIndice->isVisible());
        QTreeWidget* tree = preview->PanelIndice->TreeLotes;
        ASSERT_EQ(tree->topLevelItemCount(), 300);

        // The lots' outline: "Página 7" holds lot 1007.
        QTreeWidgetItem* page7 = tree->topLevelItem(6);
        EXPECT_EQ(page7->text(0), "Página 7");
        ASSERT_EQ(page7->childCount(), 1);
        EXPECT_EQ(page7->child(0)->text(0), "1007");
        tree->scrollToItem(page7->child(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(page7->child(0)).center());
        EXPECT_EQ(viewer().absolutePageNo(), 7);
        testsupport::keepShot(preview.get(), "preview-outline");

        preview->PanelIndice->PageControl->setCurrentWidget(preview->PanelIndice->ListaPaginas);
        QListWidget* list = preview->PanelIndice->ListaPaginas;
        ASSERT_EQ(list->count(), 300);
        ASSERT_TRUE(waitUntil([&] { return !list->item(0)->icon().isNull(); })) << "thumbnails in view are drawn";
        EXPECT_TRUE(list->item(299)->icon().isNull()) << "thumbnails out of view are not";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(viewer().absolutePageNo(), 3);
        testsupport::keepShot(preview.get(), "preview-thumbnails");

        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        EXPECT_FALSE(preview->PanelIndice->isVisible());
    });
}

} // namespace
