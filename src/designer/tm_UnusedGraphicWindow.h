#pragma once

#include <memory>

#include "designer/tm_ToolWindow.h"
#include "platform/Bundle.h"

class tm_UnusedGraphicJob;

// The designer window of the unused-graphic report over the bundle's graphic library and layouts.
class tm_UnusedGraphicWindow : public tm_ToolWindow
{
    Q_OBJECT

public:
    explicit tm_UnusedGraphicWindow(QWidget* parent = nullptr, const QString& reportFolder = QString(),
                                    const pf::Bundle& bundle = pf::Bundle::main());
    ~tm_UnusedGraphicWindow() override;

protected:
    bool startJob() override;

private:
    QString mReportFolder;
    pf::Bundle mBundle;
    std::unique_ptr<tm_UnusedGraphicJob> mJob;
};
