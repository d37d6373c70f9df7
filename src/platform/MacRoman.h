#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace pf {

// The legacy 8-bit text encoding of four-character codes and old binary documents.
namespace MacRoman {

// No value when a character has no Mac Roman form (nothing is substituted).
std::optional<QByteArray> encode(QStringView text);
// Every byte has a character, so decoding never fails.
QString decode(QByteArrayView bytes);

} // namespace MacRoman

} // namespace pf
