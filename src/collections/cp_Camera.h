#pragma once

// Where the preview's viewer stands: turns in degrees about the card's middle, then scales along each axis.
struct cp_Camera
{
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleZ = 1.0f;
};
