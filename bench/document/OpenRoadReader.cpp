// The yardstick of the open road: a Qt Widgets program that reads the project named on its command line
// through the persistence layer and shows its first panel drawn by the engine at 100 % in one window,
// reporting it the way Plumewick does.
#include <memory>

#include <QApplication>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include "app/mw_FirstWindowReporter.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"

namespace {

// Panel units (1/256 inch) to pixels at 100 % (72 pixels per inch).
constexpr double kScreenScale = 72.0 / 256.0;

class PanelWidget : public QWidget
{
public:
    explicit PanelWidget(HORef<SPanel> panel) : mPanel(std::move(panel))
    {
        const SPanel::PanelStruct& record = mPanel->GetPanelStruct();
        mPanel->SetDestMap(Rect{0, 0, int16_t(record.layoutHeight), int16_t(record.layoutWidth)}, 0, 0);
        resize(int(record.layoutWidth * kScreenScale), int(record.layoutHeight * kScreenScale));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kScreenScale, kScreenScale);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        mPanel->Draw(SPanel::kScreenDrawFlags, nullptr);
        SDapLib::CloseDrawDevice();
    }

private:
    HORef<SPanel> mPanel;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    mw_FirstWindowReporter firstWindow;
    app.installEventFilter(&firstWindow);
    if (argc < 2)
        return 2;
    ds_FileRegistry::ReadStatus status;
    const auto model = ds_FileRegistry::Instance().MakeModel(
        QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])), 0, 2, QString(), &status);
    if (!model || model->GetPanelCount() == 0)
        return 1;
    PanelWidget window(model->GetPanel(0));
    window.show();
    return QApplication::exec();
}
