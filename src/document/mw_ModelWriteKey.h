#pragma once

// Write access to a document's model (mw_Document::writableModel). Only the document makes one: any
// other change of an installed model goes through one of the document's undoable steps.
class mw_ModelWriteKey
{
    friend class mw_Document;

public:
    mw_ModelWriteKey(const mw_ModelWriteKey&) = default;

private:
    mw_ModelWriteKey() = default;
};
