/*
 * Declares a converter that keeps the whole state of one conversion in a single object. Outside
 * code can reach only the static entry points, because the constructor is private. The operator
 * handlers take no stream argument and return only success or failure, so what they exchange
 * passes through the members: the operand stack, the path, the current graphics state and the item
 * lists.
 */
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "engine/epsdap/mw_DapPathBuilder.h"

// Converts Illustrator-style EPS artwork (path, paint and group operators, CR line endings) into a Dap
// graphic. Top-level groups named by note lines are colour variants of one artwork and become the
// colour sets of a single graphic; their items are matched to the first group's by geometry.
// Everything read from the file is checked; any failure is reported and gives an empty result.
class mw_EPSDapGraphicConverter
{
public:
    static QByteArray ConvertEPS(const QByteArray& data, const QString& name, int graphicType);
    static QByteArray ConvertEPSFile(const QString& path, int graphicType);
    static QByteArray ConvertEPS(const QUrl& fileUrl, int graphicType);

    // Sizes both m_boxes and m_names, so a group or colour set index must stay within 0 to 49.
    static constexpr std::size_t kMaxGroups = 50;
    static constexpr std::size_t kMaxOutput = 65500;

private:
    struct EpsBoundingBox
    {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        // Needed because the limits start at 0, a legal coordinate: without it an empty box looks
        // like one that has touched the origin.
        bool started = false;
    };

    struct GraphicItem
    {
        bool matched = false;
        uint8_t paintType = 0;
        uint8_t join = 0;
        uint8_t cap = 0;
        uint16_t outlineWidth = 0;
        std::vector<uint8_t> path;
        std::vector<uint8_t> colors;
    };
    using ItemList = std::list<GraphicItem>;

    class Stream;
    struct DispatchRow;

    mw_EPSDapGraphicConverter(const QByteArray& data, int graphicType);

    QByteArray ConvertStream();
    void ScanIllustrator11Colorsets();
    bool ConvertIllustrator11toFileGraphic();
    bool DoIllustrator11toFileGraphic();
    bool DoLine(std::string_view line);
    bool DoToken(std::string_view token);

    bool Pop(double* value);
    bool PopPoint(int* x, int* y);
    bool ConvertXYToDapGraphic(double x, double y, int* outX, int* outY);
    void ExpandEnclosingBoxWithOutline(double x, double y);
    bool SetUpXYTranslation();
    bool DoMovetoPending();
    bool MakeItem(uint8_t paintType);
    void StuffColors(GraphicItem& item) const;
    bool EndTopLevelGroup();
    void MergeSlaveIntoMaster();
    static bool CompareTwoGraphicItems(const GraphicItem& a, const GraphicItem& b, int tolerance);
    void SortColorsets();
    // Const, so it can only write out what the members already hold; merging and sorting have to
    // be finished before it is called.
    bool MakeGraphicFile(QByteArray* out) const;

    // Operator handlers.
    bool MoveTo();
    bool LineTo();
    bool CurveTo();
    bool yCurveTo();
    bool vCurveTo();
    bool SetGray(bool fill);
    bool SetCMYK(bool fill, bool dropTint);
    bool Paint(uint8_t paintType, bool close);
    bool StartGroup();
    bool EndGroup();
    bool EndCompoundPath();

    static const std::vector<DispatchRow>& DispatchArray();

    // A reference, not a copy: the caller's bytes must outlive the converter.
    const QByteArray& m_data;
    int m_graphicType;
    std::size_t m_position = 0;

    mw_DapPathBuilder m_path{2700};
    std::deque<double> m_stack;
    int m_markDepth = 0;
    int m_groupDepth = 0;
    std::size_t m_groupIndex = 0;
    bool m_measuring = false;
    std::array<EpsBoundingBox, kMaxGroups> m_boxes{};

    double m_scaleX = 0, m_scaleY = 0;
    // Starts null and owns nothing, so it must be set before anything reads through it.
    const EpsBoundingBox* m_box = nullptr;

    int m_lineCap = 0, m_lineJoin = 0;
    double m_lineWidth = 0;
    // Held beside the double m_lineWidth in the 16-bit type that GraphicItem::outlineWidth stores.
    uint16_t m_outlineWidth = 0;
    double m_miterLimit = 0, m_flatness = 0;
    uint8_t m_fillCode = 0, m_strokeCode = 0;

    bool m_newPath = true;
    // The coordinates below default to 0, which is a legal position, so only this flag and
    // m_hasCurrentPoint can tell whether they mean anything.
    bool m_movePending = false;
    int m_pendingX = 0, m_pendingY = 0;
    bool m_hasCurrentPoint = false;
    int m_currentX = 0, m_currentY = 0;
    bool m_closed = false;
    bool m_compound = false;
    uint8_t m_compoundPaintType = 0;
    bool m_groupHasColor = false;
    bool m_anyColor = false;

    // Being std::list, both keep their items at fixed addresses while others are added, removed or
    // spliced across.
    ItemList m_master;
    ItemList m_slave;

    std::array<std::string, kMaxGroups> m_names{};
    std::size_t m_colorsetCount = 0;
    bool m_multiColorset = false;
    bool m_mismatch = false;
};
