// Writes a one-page sign of gradient fills, to try and time large documents by hand:
// sample-sign <file> [sites, 5000 by default]
#include <cstdio>

#include <QCoreApplication>
#include <QUrl>

#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "support/SampleProject.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool counted = true;
    const int sites = arguments.size() > 2 ? arguments.at(2).toInt(&counted) : 5000;
    if (arguments.size() < 2 || !counted || sites < 1 || sites > 8000) {
        std::fputs("usage: sample-sign <file> [sites, 1 to 8000]\n", stderr);
        return 2;
    }
    const auto model = pwtest::makeSampleProject(1, sites);
    if (!ds_FileRegistry::Instance().FormatModel(QUrl::fromLocalFile(arguments.at(1)), *model, 0)) {
        std::fputs("sample-sign: the file could not be written\n", stderr);
        return 1;
    }
    return 0;
}
