#pragma once

class mw_Document;
class mw_DocumentWindow;

// Where every folder's commands meet their window: the tables of each feature, composed into the
// window's and the document's responders when the window is made.
namespace WindowCommands {

void compose(mw_DocumentWindow& window, mw_Document& document);

} // namespace WindowCommands
