#pragma once

#include <memory>

#include "designer/tm_ToolWindow.h"

class QCheckBox;
class tm_DocumentReportJob;

// The designer window of the document report: a source (file or folder), the checks to make, and
// the run's console. Every run writes a new report into the report folder (Documents by default).
class tm_DocumentReportWindow : public tm_ToolWindow
{
    Q_OBJECT

public:
    explicit tm_DocumentReportWindow(QWidget* parent = nullptr, const QString& reportFolder = QString());
    ~tm_DocumentReportWindow() override;

    void setSrcDirectory(const QString& path);
    QCheckBox* checkFontsBox() const { return mFonts; }
    QCheckBox* checkEmbeddedGraphicBox() const { return mEmbedded; }
    QCheckBox* checkMissingGraphicBox() const { return mMissing; }

protected:
    bool startJob() override;

private:
    QLineEdit* mSource;
    QCheckBox* mFonts;
    QCheckBox* mEmbedded;
    QCheckBox* mMissing;
    QString mReportFolder;
    std::unique_ptr<tm_DocumentReportJob> mJob;
};
