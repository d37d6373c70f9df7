// The steps of the folded-card journey that keep the design: saved, reopened, printed and sent.
#include <poppler-qt6.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "FoldedCardJourney.h"
#include "JourneyWindows.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "document/mw_Document.h"
#include "document/mw_SiteBodyText.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintPanel.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"

namespace foldedcard {

using pwtest::visibleWindow;
using pwtest::welcomeButton;

std::vector<Step> insideSaveAndReopenSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps, {
                      {"the navigator shows the inside", [] { return activeDocumentWindow() != nullptr; },
                       [] {
                           mw_WindowController* window = documentWindow();
                           QListWidget* pages = window->navigator();
                           const QList<QListWidgetItem*> inside =
                               pages->findItems(QStringLiteral("Inside"), Qt::MatchStartsWith);
                           ASSERT_FALSE(inside.isEmpty());
                           // The inside's right-hand face takes the message.
                           QListWidgetItem* face = inside.back();
                           pwtest::click(pages->viewport(), pages->visualItemRect(face).center());
                           EXPECT_EQ(window->navigationIndex(), uint32_t(pages->row(face)));
                       }},
                  });
    append(steps, textSteps(j, kInsideText, "11-inside"));
    append(steps,
           {
               clickOnTheEmptyPage("the inside text is done"),
               {"Save As", [] { return !openTextEditor(documentWindow()); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    j.saved = lookOf(*window->document());
                    j.interaction.saveLocations.push_back(QUrl::fromLocalFile(j.projectPath));
                    chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Save As…"));
                }},
               {"the card is saved", [&j] { return QFileInfo::exists(j.projectPath); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    EXPECT_FALSE(window->isWindowModified());
                    EXPECT_EQ(window->document()->fileUrl(), QUrl::fromLocalFile(j.projectPath));
                    shoot(window, "12-saved");
                    chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Close"));
                }},
               // 4. Open again from the Welcome window, which comes back with the last window gone.
               {"the Welcome window comes back",
                [] { return !documentWindow() && welcomeButton("onOpenFile:"); },
                [&j] {
                    shoot(visibleWindow<wc_WelcomeWindow>(), "13-welcome-again");
                    j.interaction.openLocations.push_back({QUrl::fromLocalFile(j.projectPath)});
                    welcomeButton("onOpenFile:")->click();
                }},
               {"the card opens again", [] { return documentWindow() && !visibleWindow<wc_WelcomeWindow>(); },
                [&j] {
                    mw_WindowController* window = documentWindow();
                    window->activateWindow();
                    shoot(window, "14-reopened");
                    const DesignLook reopened = lookOf(*window->document());
                    ASSERT_EQ(reopened.size(), j.saved.size());
                    for (size_t p = 0; p < reopened.size(); ++p) {
                        ASSERT_EQ(reopened[p].size(), j.saved[p].size()) << "panel " << p;
                        for (size_t s = 0; s < reopened[p].size(); ++s)
                            EXPECT_EQ(reopened[p][s], j.saved[p][s]) << "panel " << p << " site " << s;
                    }
                    int inside = -1;
                    const mw_SiteBodyText* insideText =
                        textSiteWith(*window->document(), kInsideText, &inside);
                    ASSERT_TRUE(insideText);
                    EXPECT_GT(inside, 0);
                    EXPECT_FALSE(insideText->hidden()) << "the inside text shows";
                }},
           });
    return steps;
}

std::vector<Step> printAndSendSteps(Journey& j)
{
    std::vector<Step> steps;
    append(steps,
           {
               {"File > Print", [] { return activeDocumentWindow() != nullptr; },
                [] { chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Print…")); }},
           });
    // A first print of a card may show its tip before the panel.
    append(steps,
           {
               {"the print panel shows",
                [] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (auto* tip = qobject_cast<prn_CardPrintTipWindowController*>(modal)) {
                        shoot(tip, "15-print-tip");
                        tip->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
                        return false;
                    }
                    return qobject_cast<prn_PrintPanel*>(modal) != nullptr;
                },
                [] {
                    auto* panel = qobject_cast<prn_PrintPanel*>(QApplication::activeModalWidget());
                    QComboBox* printers = panel->printerBox();
                    pickFromPopup(printers, printers->findText(prn_PrintPanel::saveAsPdfTitle()));
                    shoot(panel, "16-print-panel");
                    // OK asks where the PDF goes.
                    panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                }},
               {"the file panel asks for the PDF's name",
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [&j] {
                    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_TRUE(name);
                    // The person goes to the project's folder and names the PDF there.
                    files->setDirectory(QFileInfo(j.pdfPath).path());
                    name->setFocus();
                    name->selectAll();
                    typeText(name, QFileInfo(j.pdfPath).fileName());
                    shoot(files, "17-pdf-name");
                    auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                    ASSERT_TRUE(buttons);
                    buttons->button(QDialogButtonBox::Save)->click();
                }},
               {"the PDF is written",
                [&j] { return !QApplication::activeModalWidget() && QFileInfo(j.pdfPath).size() > 0; },
                [&j] {
                    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(j.pdfPath);
                    ASSERT_TRUE(pdf);
                    ASSERT_EQ(pdf->numPages(), 1) << "a folded card prints on one sheet";
                    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
                    const QSizeF paper = page->pageSizeF();
                    EXPECT_NEAR(paper.width(), 612, 1) << "US Letter";
                    EXPECT_NEAR(paper.height(), 792, 1);
                    const QImage shot = page->renderToImage(72, 72);
                    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("journey/18-printed.png"))));
                    // The words as the PDF holds them (a word may break in two at a kerned pair).
                    QString letters;
                    QRectF happy;
                    QRectF love;
                    for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
                        letters += box->text();
                        if (box->text() == QLatin1String("Happy"))
                            happy = box->boundingBox();
                        if (box->text() == QLatin1String("love"))
                            love = box->boundingBox();
                    }
                    EXPECT_TRUE(letters.contains(QString(kFrontText).remove(QLatin1Char(' '))))
                        << letters.toStdString();
                    // A side-folded card prints its four faces in the quarters of the sheet, the front at the
                    // top left (turned over for the fold).
                    ASSERT_FALSE(happy.isEmpty());
                    EXPECT_LT(happy.center().x(), paper.width() / 2);
                    EXPECT_LT(happy.center().y(), paper.height() / 2);
                    // The inside faces share the sheet's other half.
                    EXPECT_TRUE(letters.contains(QString(kInsideText).remove(QLatin1Char(' '))))
                        << letters.toStdString();
                    ASSERT_FALSE(love.isEmpty());
                    EXPECT_GT(love.center().y(), paper.height() / 2);
                }},
               // 6. The panels as JPEG pictures for the mail program.
               {"File > Send as JPEG Pictures", [] { return activeDocumentWindow() != nullptr; },
                [] {
                    chooseMenuItem(documentWindow(), QStringLiteral("File"),
                                   QStringLiteral("Send as JPEG Pictures"));
                }},
               {"the mail program has the pictures", [&j] { return !j.mailed.isEmpty(); },
                [&j] {
                    const QImage front(j.mailed.front());
                    EXPECT_EQ(front.size(), QSize(800, 600)) << j.mailed.front().toStdString();
                    EXPECT_FALSE(front.isNull());
                    bool inked = false;
                    for (int y = 0; y < front.height() && !inked; y += 4) {
                        for (int x = 0; x < front.width() && !inked; x += 4)
                            inked = qGray(front.pixel(x, y)) < 200;
                    }
                    EXPECT_TRUE(inked) << "the front shows its design";
                    shoot(documentWindow(), "19-sent");
                    chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Close"));
                }},
               {"the Welcome window comes back at the end",
                [] { return !documentWindow() && welcomeButton("onQuit:"); },
                [] { welcomeButton("onQuit:")->click(); }},
           });
    return steps;
}

} // namespace foldedcard
