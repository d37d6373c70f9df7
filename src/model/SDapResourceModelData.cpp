#include "model/SDapResourceModelData.h"

#include "foundation/SAGlobal.h"

QByteArray SDapResourceModelData::GetDataBytes() const
{
    const std::size_t size = GlobalSize(GetData());
    if (size == 0)
        return QByteArray();
    const SAGlobal<char> bytes(*mData);
    return QByteArray(bytes.Data(), qsizetype(size));
}
