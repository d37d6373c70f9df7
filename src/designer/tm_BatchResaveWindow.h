#pragma once

#include <memory>

#include "designer/tm_ToolWindow.h"

class tm_BatchResaveJob;

// The designer window of the batch re-save: a source (file or folder), a destination folder, and the
// run's console. Reports go to the report folder (the user's Documents folder by default).
class tm_BatchResaveWindow : public tm_ToolWindow
{
    Q_OBJECT

public:
    explicit tm_BatchResaveWindow(QWidget* parent = nullptr, const QString& reportFolder = QString());
    ~tm_BatchResaveWindow() override;

    void setSrcDirectory(const QString& path);
    void setDstDirectory(const QString& path);

protected:
    bool startJob() override;

private:
    QLineEdit* mSource;
    QLineEdit* mDestination;
    QString mReportFolder;
    std::unique_ptr<tm_BatchResaveJob> mJob;
};
