// The preview's find bar and side panel, driven by key presses and clicks as a user would.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "support/Shots.h"
#include "forms/NumEdit.h"
#include "platform/report/Outline.h"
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
        // The list stands on the page shown, its thumbnail highlighted.
        EXPECT_EQ(list->currentRow(), 6);
        ASSERT_TRUE(waitUntil([&] { return !list->item(6)->icon().isNull(); })) << "thumbnails in view are drawn";
        EXPECT_TRUE(list->item(299)->icon().isNull()) << "thumbnails out of view are not";
        list->scrollToItem(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(viewer().absolutePageNo(), 3);
        testsupport::keepShot(preview.get(), "preview-thumbnails");

        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        EXPECT_FALSE(preview->PanelIndice->isVisible());
    });
}

// Esc in the find bar closes the bar, forgets the search and gives the page box the focus; a
// second Esc closes the window, as before.
TEST_F(PreviewFindTest, EscInTheFindBarClosesOnlyTheBarAndASecondEscTheWindow)
{
    bool openAfterFirstEsc = false, barAfterFirstEsc = true, pageBoxFocused = false;
    int matchAfterFirstEsc = -1;
    bool openAfterSecondEsc = true;
    runPreview(*preview, sample.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return viewer().complete(); }));
        QTest::keyClick(preview->NumEdit1, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(findBox().hasFocus());
        type(QStringLiteral("5007"));
        ASSERT_TRUE(waitUntil([&] { return viewer().matchPage() == 5; }));
        QTest::keyClick(&findBox(), Qt::Key_Escape);
        openAfterFirstEsc = preview->isVisible();
        barAfterFirstEsc = preview->FindBar->isVisible();
        matchAfterFirstEsc = viewer().matchPage();
        pageBoxFocused = preview->NumEdit1->hasFocus();
        QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
        openAfterSecondEsc = preview->isVisible();
    });
    EXPECT_TRUE(openAfterFirstEsc);
    EXPECT_FALSE(barAfterFirstEsc);
    EXPECT_EQ(matchAfterFirstEsc, 0);
    EXPECT_TRUE(pageBoxFocused);
    EXPECT_FALSE(openAfterSecondEsc);
}

// Several lots a page: the index lists each page's lots in report order, as the PDF's bookmarks
// are; a click on a lot turns to its page with the lot's header at the top of the window.
TEST(PreviewIndexTest, LotsAreListedInReportOrderAndAClickBringsTheLotIntoView)
{
    SampleReport several{4, 40, 0, 8};   // five lots of 8 lines to a page's worth of lines
    auto preview = std::make_unique<TF_Preview>();
    report::Viewer& viewer = *preview->ppViewer1;
    runPreview(*preview, several.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return viewer.complete(); }));
        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        QTreeWidget* tree = preview->PanelIndice->TreeLotes;
        std::vector<report::PagePtr> pages;
        for (int n = 1; n <= viewer.pageCount(); ++n)
            pages.push_back(viewer.page(n));
        const auto outline = report::buildOutline(pages);
        ASSERT_EQ(tree->topLevelItemCount(), int(outline.size()));
        ASSERT_GE(outline.size(), 2u);
        qlonglong previous = 0;
        for (int p = 0; p < tree->topLevelItemCount(); ++p) {
            QTreeWidgetItem* page = tree->topLevelItem(p);
            ASSERT_EQ(page->childCount(), int(outline[size_t(p)].children.size()));
            for (int c = 0; c < page->childCount(); ++c) {
                EXPECT_EQ(page->child(c)->text(0), outline[size_t(p)].children[size_t(c)].text);
                const qlonglong lot = page->child(c)->text(0).toLongLong();
                EXPECT_GT(lot, previous) << "page " << p + 1 << ", line " << c;
                previous = lot;
            }
        }
        ASSERT_GE(tree->topLevelItem(1)->childCount(), 3);

        // A lot down page 2, at a zoom where the page is taller than the window: its header at
        // the top of the window.
        viewer.setZoomPercentage(150);
        ASSERT_GT(viewer.pageSizeOnScreen().height(), 2 * viewer.clientHeight());
        const report::OutlineNode& wanted = outline[1].children[2];
        QTreeWidgetItem* item = tree->topLevelItem(1)->child(2);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        EXPECT_EQ(viewer.absolutePageNo(), 2);
        const double dotsPerMm = viewer.viewport()->logicalDpiY() / 25.4 * viewer.zoomFactor();
        const double lotTop = viewer.pageRect().top() + wanted.y * dotsPerMm;
        EXPECT_GT(viewer.verticalBar().position(), 0);
        EXPECT_NEAR(lotTop, 0.0, 1.5) << "scrolled to " << viewer.verticalBar().position();
        testsupport::keepShot(preview.get(), "preview-outline-lot");
    });
}

} // namespace
