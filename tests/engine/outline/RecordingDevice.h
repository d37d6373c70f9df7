#pragma once

#include <string>
#include <vector>

#include <QString>

// A draw device for tests that records each operation it receives as a line of text. Opening it
// replaces the current device; closing restores none.
class RecordingDevice
{
public:
    // pathQuery: what the device answers to the path query (0 no paths, 2 paths with curves).
    explicit RecordingDevice(int pathQuery);
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    const std::vector<std::string>& operations() const;
    void clear();
    // Make the n-th line-to (counted from 1) fail with result 2.
    void failLineTo(int n);
};
