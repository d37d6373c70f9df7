#pragma once

#include <QString>

// The text of a number as the native format writes it: integers "%d", fractions "%f" (six digits
// after the point), always with the C locale's digits and point.
class XNumber
{
public:
    explicit XNumber(int value);
    explicit XNumber(double value);

    [[nodiscard]] const QString& Get() const { return mText; }

private:
    QString mText;
};
