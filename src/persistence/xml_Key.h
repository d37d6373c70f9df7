#pragma once

// Element and attribute names of the native document format.
namespace xml_Key {

inline constexpr char kDocumentRootTag[] = "MWDocument";
inline constexpr char kXMLAttributeModelTypeKey[] = "modelType";

} // namespace xml_Key
