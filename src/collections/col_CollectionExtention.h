#pragma once

#include "collections/col_Collection.h"

// A collection that outline views show in bold, such as the project chooser's search results.
class col_CollectionExtention : public col_Collection
{
    Q_OBJECT
public:
    using col_Collection::col_Collection;

    static std::shared_ptr<col_CollectionExtention> create(std::shared_ptr<col_DataSource> dataSource = {})
    {
        return std::make_shared<col_CollectionExtention>(std::move(dataSource));
    }

    [[nodiscard]] bool isBold() const override { return true; }
};
