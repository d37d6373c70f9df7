/*
 * Escapes once, at construction; a null pointer is taken as empty text.
 */
#include "persistence/XStr.h"

#include "persistence/xml_Text.h"

XStr::XStr(QStringView text) : mMarkup(QString::fromUtf8(xml_Text::SubEntitiesText(text))) {}

XStr::XStr(const char* text) : XStr(QString::fromUtf8(text ? text : "")) {}
