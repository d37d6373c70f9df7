#pragma once

#include <cstdint>

#include <QString>

// Identifiers of the sibling product's shape and colour effects, and the native shape each shape
// effect stands for.
namespace cxd_EffectId {

// The shapes in native code order, 0 to 32: RECTANGLE, RIGHTPENNANT, LEFTPENNANT, RIGHTFLAG, LEFTFLAG,
// SLASHUP, SLASHDOWN, ADVANCING, RECEDING, RISE, FALL, TAPERUP, TAPERDOWN, TAPERLEFT, TAPERRIGHT,
// CONCAVEUP, ARCHUP, CONVEXUP, CONCAVEDOWN, ARCHDOWN, CONVEXDOWN, DOUBLECONVEX, DOUBLECONCAVE,
// RECEDINGWAVE, ADVANCINGWAVE, RIBBON, KINKYRIBBON, EYE, TEARDROP, OVERPAISLEY, UNDERPAISLEY, URN, VASE.
// Their identifiers differ only in the first group's last byte, 0x4E + the code.
inline constexpr int kShapeEffectCount = 33;

inline constexpr char ID_SHAPEEFFECT_RECTANGLE[] = "6571FF4E-C1A5-11D2-B40D-00105A272D2A";
inline constexpr char ID_SHAPEEFFECT_ROUND[] = "B21086E1-C1B3-11D2-B40D-00105A272D2A";
inline constexpr char ID_COLOREFFECT_CUSTOM[] = "b21086e2-c1b3-11d2-b40d-00105a272d2a";

// The identifier of the shape of a native code (0 to 32).
[[nodiscard]] QString ShapeEffectIdentifier(int code);
// The native shape of an identifier, compared ignoring case; 0 (reported) when absent or unknown.
[[nodiscard]] uint8_t GetShapeCodeFromCorvaneShapeId(const QString& identifier);

} // namespace cxd_EffectId
