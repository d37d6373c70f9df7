/*
 * Converts between native shape codes and the sibling product's shape identifiers, building the
 * lookup rows with the same function that writes an identifier, so the two directions cannot drift
 * apart.
 */
#include "persistence/corvane/cxd_EffectId.h"

#include <utility>
#include <vector>

#include "foundation/cf_Failure.h"

namespace cxd_EffectId {

namespace {

using ShapeMapping = std::vector<std::pair<QString, uint8_t>>;

// Built on first use from the identifiers of the shape names.
const ShapeMapping& sCorvaneTorvelShapeMapping()
{
    static const ShapeMapping mapping = [] {
        ShapeMapping rows;
        for (int code = 0; code < kShapeEffectCount; ++code)
            rows.emplace_back(ShapeEffectIdentifier(code), uint8_t(code));
        return rows;
    }();
    return mapping;
}

} // namespace

QString ShapeEffectIdentifier(int code)
{
    // Code 0 gives 4E and code 32 gives 6E; the number is formatted as lower-case hex, hence the
    // upper-casing.
    return QStringLiteral("6571FF%1-C1A5-11D2-B40D-00105A272D2A")
        .arg(0x4E + code, 2, 16, QChar(u'0'))
        .toUpper();
}

uint8_t GetShapeCodeFromCorvaneShapeId(const QString& identifier)
{
    return CF_GUARDED(uint8_t(0), [&] {
        CF_FAIL_IF(identifier.isNull());
        for (const auto& [guid, code] : sCorvaneTorvelShapeMapping())
            if (guid.compare(identifier, Qt::CaseInsensitive) == 0)
                return code;
        // The 0 returned on failure is also the rectangle's code, so a caller cannot tell the two
        // apart by the result.
        CF_FAIL();
    });
}

} // namespace cxd_EffectId
