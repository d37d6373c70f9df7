#pragma once

class SSite;

// The graphic registry's questions about a model site that the document layer asks.
namespace col_GraphicRegistryCPP {

// Whether a clip-art site's graphic lies in the placeholder folder; a user's own picture never does.
[[nodiscard]] bool IsPlaceholderImageForSite(SSite& site);

} // namespace col_GraphicRegistryCPP
