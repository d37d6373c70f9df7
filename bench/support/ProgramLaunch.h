#pragma once

#include <vector>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Programs started as processes and timed to a line they print (the first window's report).
namespace benchlaunch {

// A home folder where the consent question was answered already, so no first-run question comes
// between the program and its first window.
class AnsweredHome
{
public:
    AnsweredHome();
    [[nodiscard]] QProcessEnvironment environment() const;

private:
    QTemporaryDir mFolder;
};

struct Launch
{
    double seconds = -1; // negative when the line never came
    double cpuSeconds = 0;
};

// Starts the program and stops it once it printed the line; wall time and the processor time it used.
Launch TimeToLine(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, const QByteArray& line);

double Median(std::vector<double> values);

} // namespace benchlaunch
