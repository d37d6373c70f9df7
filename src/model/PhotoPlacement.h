#pragma once

#include <optional>

#include <QByteArray>

#include "engine/core/APoint.h"

// Where a photo sits in its frame: moved by delta (1/256 inch), turned by rotate (radians) and scaled.
struct PhotoPlacement
{
    static constexpr qsizetype kStoredSize = 12;

    APoint delta;
    float rotate = 0.0f;
    float scale = 1.0f;

    // Little-endian: delta x and y (i16), rotate and scale (f32).
    [[nodiscard]] QByteArray Serialised() const;
    // None unless the bytes are exactly one record long.
    [[nodiscard]] static std::optional<PhotoPlacement> Deserialise(const QByteArray& in);

    friend bool operator==(const PhotoPlacement&, const PhotoPlacement&) = default;
};
