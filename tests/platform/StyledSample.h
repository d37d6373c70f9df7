#pragma once

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/AttributedString.h"

// "before styled after\nsecond": the character format on "styled", the block format on the last paragraph.
inline pf::AttributedString styledSample(const QTextCharFormat& character, const QTextBlockFormat& block)
{
    pf::AttributedString text(QStringLiteral("before "));
    text.append(QStringLiteral("styled"), character);
    text.append(QStringLiteral(" after\nsecond"));
    QTextCursor(text.edit().lastBlock()).setBlockFormat(block);
    return text;
}
