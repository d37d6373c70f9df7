#pragma once

class col_Item;
class QString;

// What the chooser reads of a template file, cached on its item: the project's model type name and its
// panel count. A file that cannot be read is reported and gives the empty string or 0, and is read
// again on the next request.
namespace col_ItemTemplateInfo {

[[nodiscard]] QString modelType(col_Item& item);
[[nodiscard]] int panelCount(col_Item& item);

} // namespace col_ItemTemplateInfo
