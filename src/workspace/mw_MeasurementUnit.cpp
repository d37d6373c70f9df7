/*
 * Turns the stored preference into a unit of length and gives that unit's size, names and number
 * format. Apart from the preference lookup, the functions depend only on the unit passed in.
 */
#include "workspace/mw_MeasurementUnit.h"

#include "platform/StringTable.h"

mw_MeasurementUnit& mw_MeasurementUnit::shared()
{
    static mw_MeasurementUnit unit;
    return unit;
}

mw_MeasurementUnit::Unit mw_MeasurementUnit::unit() const
{
    const auto& reader = pf::service<PreferenceReader>();
    return reader && reader() == kCentimeters ? kCentimeters : kInches;
}

QString mw_MeasurementUnit::rulerUnitName(Unit unit)
{
    return unit == kCentimeters ? QStringLiteral("Centimeters") : QStringLiteral("Inches");
}

double mw_MeasurementUnit::pointsPerUnit(Unit unit)
{
    return unit == kCentimeters ? 72.0 / 2.54 : 72.0;
}

QString mw_MeasurementUnit::abbreviation(Unit unit)
{
    const QString key = unit == kCentimeters ? QStringLiteral("cm") : QStringLiteral("in");
    return pf::StringTable::string(pf::StringTable::kDefault, key, key);
}

// 108 points give "1.50" in inches and, at about 28.35 points each, "3.81" in centimetres.
QString mw_MeasurementUnit::formatPoints(double points, Unit unit)
{
    return QString::number(points / pointsPerUnit(unit), 'f', 2);
}
