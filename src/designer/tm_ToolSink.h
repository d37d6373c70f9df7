#pragma once

#include <QString>

// Where a designer tool shows its run: a progress range and value, and the running console text.
// A window shows them; the command line prints the console and ignores the progress.
class tm_ToolSink
{
public:
    virtual ~tm_ToolSink() = default;
    virtual void setProgressRange(int maximum) { (void)maximum; }
    virtual void setProgressValue(int value) { (void)value; }
    virtual void appendToConsole(const QString& text) = 0;
};
