#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The markup of a text value of the native format: the five special characters as entities,
// printable ASCII as it is, every other character that Mac Roman holds as a decimal reference of its
// Mac Roman byte, any other character as it is.
class XStr
{
public:
    explicit XStr(QStringView text);
    // A NUL-terminated UTF-8 byte string of the model.
    explicit XStr(const char* text);

    [[nodiscard]] const QString& Get() const { return mMarkup; }

private:
    QString mMarkup;
};
