#pragma once

#include <QObject>
#include <QString>

#include "platform/Services.h"

// The person's unit of length for the rulers, the guide tip and the status text. The application
// installs how its preference is read (PreferenceReader) and announces each change of it
// ("VOSMeasurementUnitDidChangeNotification"); until then the unit is inches. Main thread only.
class mw_MeasurementUnit : public QObject
{
    Q_OBJECT

public:
    enum Unit
    {
        kInches = 0,
        kCentimeters = 1
    };

    static mw_MeasurementUnit& shared();

    // The preference as stored: 1 is centimetres, anything else inches. None: inches.
    PF_FUNCTION_SERVICE(mw_MeasurementUnit, PreferenceReader, int());
    [[nodiscard]] Unit unit() const;
    // Tells every window that the preference changed.
    void postDidChange() { emit didChange(unit()); }

    // The ruler's unit name: "Inches" or "Centimeters".
    [[nodiscard]] static QString rulerUnitName(Unit unit);
    [[nodiscard]] static double pointsPerUnit(Unit unit);
    // "in" or "cm", localized.
    [[nodiscard]] static QString abbreviation(Unit unit);
    // A length in points in the unit, two decimals ("1.50").
    [[nodiscard]] static QString formatPoints(double points, Unit unit);

signals:
    void didChange(mw_MeasurementUnit::Unit unit);
};
