#pragma once

class mw_Document;
class mw_DocumentWindow;

// The document's own commands on its window: the document follows the window in the responder chain,
// its dialogs attach to the window, and the File menu gains mail merge, sending by e-mail, document
// setup and print, validated by the document.
namespace mw_DocumentMenu {

void install(mw_DocumentWindow& window, mw_Document& document);

} // namespace mw_DocumentMenu
